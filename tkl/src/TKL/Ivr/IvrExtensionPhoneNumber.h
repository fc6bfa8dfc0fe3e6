#pragma once
// TKL::Ivr::IvrExtensionPhoneNumber: one number that a dial option rings, or its voicemail box.
#include "TallikRest/Json.h"

#include <QString>

#include <cstdint>

namespace TKL::Ivr {

struct IvrExtensionPhoneNumber {
    enum Category { unknown = 0, softphone = 1, pstn = 2, detect = 3, subscription = 4, voicemail = 5 };

    int category = unknown;
    int64_t priority = 0;
    QString number;
    int64_t timeout = 0;
    QString meetingUrl;
    int64_t subscriptionId = -1;

    static IvrExtensionPhoneNumber fromJson(const TallikRest::Json& json);
    TallikRest::Json toJson() const;
    // The category of a JSON text (0 for anything unknown) and back (empty for 0 and unknown).
    static int _categoryFromString(const QString& text);
    static QString categoryText(int category);

    bool operator==(const IvrExtensionPhoneNumber&) const = default;
};

} // namespace TKL::Ivr

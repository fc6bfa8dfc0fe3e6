#pragma once
// TKL::Ivr::IvrExtension: one option of a call-flow menu (dial, redirect, discover, conference, say,
// directions, charge, or a type kept as read). A plain value: copies are deep, nested options too.
#include "TKL/Ivr/Boxed.h"
#include "TKL/Ivr/IvrDirectionsExtension.h"
#include "TKL/Ivr/IvrExtensionPhoneNumbers.h"
#include "TKL/Ivr/IvrOnCompleteAction.h"
#include "TKL/Ivr/IvrPrompt.h"

#include <optional>

namespace TKL::Ivr {

struct IvrExtension {
    QString type;
    QString name;
    // The target of discover, conference and charge; -1 when read without a numeric "key".
    int64_t subscriptionId = 0;
    bool customName = false;
    IvrPrompt message;
    std::optional<IvrOnCompleteAction> redirectAfterMessage;
    QString redirectMenuKey;
    QString redirectFlowId;
    IvrExtensionPhoneNumbers phoneNumbers;
    IvrDirectionsExtension directionsAndShedule;
    std::optional<QString> timezone;
    // Money in integer cents.
    std::optional<int64_t> chargeAmount;
    std::optional<double> donateMin;
    std::optional<double> donateMax;
    std::optional<double> donateOptimal;
    QString description;
    Boxed<IvrExtension> onSuccess;
    Boxed<IvrExtension> onFailure;

    // An option made in code: the message prompt prefers "text" for a charge, "text_auto" otherwise.
    explicit IvrExtension(QString type = {});

    static IvrPrompt defaultMessage(const QString& type);
    // Throws TallikRest::JsonTypeError for a member of the wrong type.
    static IvrExtension fromJson(const TallikRest::Json& json);
    TallikRest::Json toJson() const;

    IvrExtension clone() const { return *this; }
    // Whether both write the same JSON text.
    bool equalsTo(const IvrExtension* other) const;
    // A dial whose first number is a voicemail box.
    bool dialRedirectsToVoicemail() const;

    bool operator==(const IvrExtension&) const = default;
};

} // namespace TKL::Ivr

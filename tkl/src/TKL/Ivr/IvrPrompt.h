#pragma once
// TKL::Ivr::IvrPrompt: one voice prompt of a call flow: which source plays ("text_auto", "text",
// "url", "url_record") and the four sources. A plain value.
#include "TallikRest/Json.h"

#include <QString>

namespace TKL::Ivr {

struct IvrPrompt {
    QString prefer = "text_auto";
    QString textAuto;
    QString text;
    QString url;
    QString urlRecord;

    // "prefer" defaults to "text" when read.
    static IvrPrompt fromJson(const TallikRest::Json& json);
    // "prefer", "text_auto", "text", then "url" / "url_record" only when absolute links.
    TallikRest::Json toJson() const;

    IvrPrompt clone() const { return *this; }
    void copy(const IvrPrompt& other) { *this = other; }
    bool equalsTo(const IvrPrompt& other) const { return *this == other; }
    // The text the editor shows for the prompt.
    QString preferredText() const;
    bool isAudio() const { return prefer == "url" || prefer == "url_record"; }

    bool operator==(const IvrPrompt&) const = default;
};

} // namespace TKL::Ivr

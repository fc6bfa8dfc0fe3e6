#pragma once
// TKL::Ivr::IvrVoicemail: a call flow's voicemail: on or off and its greeting.
#include "TKL/Ivr/IvrPrompt.h"

namespace TKL::Ivr {

struct IvrVoicemail {
    static inline const QString kDefaultGreeting =
        QStringLiteral("The person, you are trying to reach is not available. Please leave a message after the tone.");

    bool enabled = false;
    IvrPrompt welcome = defaultGreeting();

    static IvrPrompt defaultGreeting()
    {
        IvrPrompt p;
        p.textAuto = kDefaultGreeting;
        return p;
    }

    // "enabled", "prompts" and "prompts"."welcome" are required.
    static IvrVoicemail fromJson(const TallikRest::Json& json);
    TallikRest::Json toJson() const;
    IvrVoicemail clone() const { return *this; }
    bool equalsTo(const IvrVoicemail& other) const { return toJson().dump() == other.toJson().dump(); }
    bool operator==(const IvrVoicemail&) const = default;
};

} // namespace TKL::Ivr

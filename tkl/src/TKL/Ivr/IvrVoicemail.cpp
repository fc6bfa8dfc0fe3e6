/*
 * Reads and writes the voicemail part of a call flow, with the greeting nested under "prompts".
 */
#include "TKL/Ivr/IvrVoicemail.h"

#include "TKL/Ivr/IvrJson.h"

namespace TKL::Ivr {

using TallikRest::Json;

IvrVoicemail IvrVoicemail::fromJson(const Json& json)
{
    IvrVoicemail v;
    const auto enabled = TallikRest::JsonRead::boolean(json, "enabled");
    if (!enabled) throw TallikRest::JsonTypeError("\"enabled\" is missing");
    v.enabled = *enabled;
    // Replaces the default greeting that a new IvrVoicemail starts with; a missing greeting throws
    // and does not fall back to it.
    v.welcome = IvrPrompt::fromJson(IvrJson::requiredObject(IvrJson::requiredObject(json, "prompts"), "welcome"));
    return v;
}

Json IvrVoicemail::toJson() const
{
    return Json{{"enabled", enabled}, {"prompts", Json{{"welcome", welcome.toJson()}}}};
}

} // namespace TKL::Ivr

/*
 * Maps voicemail settings between JSON keys and optional fields. Reading takes the generated text
 * as well and writing drops it, so a configuration sent and read back need not equal the first.
 */
#include "TallikRest/Account/WidgetAclConfiguration.h"

namespace TallikRest::Account {

WidgetAclConfiguration WidgetAclConfiguration::fromJson(const Json& map)
{
    WidgetAclConfiguration c;
    c.voicemailEnabled = JsonRead::boolean(map, "voicemail_enabled");
    c.voicemailPromptType = JsonRead::text(map, "voicemail_prompt_type");
    c.voicemailPromptTextAuto = JsonRead::text(map, "voicemail_prompt_text_auto");
    c.voicemailPromptText = JsonRead::text(map, "voicemail_prompt_text");
    c.voicemailPromptUrl = JsonRead::text(map, "voicemail_prompt_url");
    c.voicemailPromptUrlRecord = JsonRead::text(map, "voicemail_prompt_url_record");
    return c;
}

Json WidgetAclConfiguration::toJson() const
{
    // With no field set the result is {}, not null.
    Json out = Json::object();
    if (voicemailEnabled) out["voicemail_enabled"] = *voicemailEnabled;
    // None leaves the key out and is not sent as null; an empty string is a value and is sent as
    // "".
    const auto put = [&out](const char* key, const std::optional<QString>& value) {
        if (value) out[key] = value->toStdString();
    };
    put("voicemail_prompt_type", voicemailPromptType);
    put("voicemail_prompt_text", voicemailPromptText);
    put("voicemail_prompt_url", voicemailPromptUrl);
    put("voicemail_prompt_url_record", voicemailPromptUrlRecord);
    return out;
}

} // namespace TallikRest::Account

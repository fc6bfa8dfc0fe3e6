// The prompt conversions of TallikRest::Account::WidgetAclConfiguration, kept here because the
// prompt record belongs to this library.
#include "TKL/Ivr/IvrPrompt.h"
#include "TallikRest/Account/WidgetAclConfiguration.h"

namespace TallikRest::Account {

// Flattens the optional fields into plain ones. Without a configuration, or without a prompt type
// in it, the preference is "text_auto"; an absent text or address becomes an empty string.
TKL::Ivr::IvrPrompt WidgetAclConfiguration::toIvrPrompt(const std::optional<WidgetAclConfiguration>& configuration)
{
    TKL::Ivr::IvrPrompt p;
    p.prefer = "text_auto";
    if (!configuration) return p;
    p.prefer = configuration->voicemailPromptType.value_or("text_auto");
    p.textAuto = configuration->voicemailPromptTextAuto.value_or(QString());
    p.text = configuration->voicemailPromptText.value_or(QString());
    p.url = configuration->voicemailPromptUrl.value_or(QString());
    p.urlRecord = configuration->voicemailPromptUrlRecord.value_or(QString());
    return p;
}

// Sets every prompt field, even from an empty string, so a field that was absent before
// toIvrPrompt comes back present and empty. The prompt does not carry the enabled flag, so the
// caller passes it.
WidgetAclConfiguration WidgetAclConfiguration::fromIvrPromt(const TKL::Ivr::IvrPrompt& prompt, bool voicemailEnabled)
{
    WidgetAclConfiguration c;
    c.voicemailEnabled = voicemailEnabled;
    c.voicemailPromptType = prompt.prefer;
    c.voicemailPromptTextAuto = prompt.textAuto;
    c.voicemailPromptText = prompt.text;
    c.voicemailPromptUrl = prompt.url;
    c.voicemailPromptUrlRecord = prompt.urlRecord;
    return c;
}

} // namespace TallikRest::Account

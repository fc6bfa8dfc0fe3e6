#pragma once
// TallikRest::Account::WidgetAclConfiguration: the voicemail part of a widget's access
// configuration; each field may be none.
#include "TallikRest/Json.h"

#include <QString>

#include <optional>

namespace TKL::Ivr {
struct IvrPrompt;
}

namespace TallikRest::Account {

struct WidgetAclConfiguration {
    std::optional<bool> voicemailEnabled;
    // Which source the greeting plays: "text_auto", "text", "url" or "url_record".
    std::optional<QString> voicemailPromptType;
    // Made by the service; never sent.
    std::optional<QString> voicemailPromptTextAuto;
    std::optional<QString> voicemailPromptText;
    std::optional<QString> voicemailPromptUrl;
    std::optional<QString> voicemailPromptUrlRecord;

    // Each key absent, null or of its type; throws JsonTypeError otherwise.
    static WidgetAclConfiguration fromJson(const Json& map);
    // The set fields but the generated text, in a fixed order.
    Json toJson() const;

    // The voicemail greeting as a call-flow prompt: none gives "text_auto" and empty texts, a
    // missing prompt type "text_auto", each missing text the empty text. Defined in tkl, beside
    // IvrPrompt (link tkl to call these two).
    static TKL::Ivr::IvrPrompt toIvrPrompt(const std::optional<WidgetAclConfiguration>& configuration);
    // A configuration of the greeting prompt and the voicemail switch.
    static WidgetAclConfiguration fromIvrPromt(const TKL::Ivr::IvrPrompt& prompt, bool voicemailEnabled);

    bool operator==(const WidgetAclConfiguration&) const = default;
};

} // namespace TallikRest::Account

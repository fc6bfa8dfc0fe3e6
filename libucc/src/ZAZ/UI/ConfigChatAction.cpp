/*
 * Builds a chat action that carries a mute setting in its muted field under the name
 * "ConfigChatAction".
 */
#include "ZAZ/UI/ConfigChatAction.h"

#include "ZAZ/BaseChat.h"
#include "ZAZ/ProgressStatus.h"

namespace ZAZ::UI {

ConfigChatAction::ConfigChatAction(AChat* chat, bool muted) : ChatAction("ConfigChatAction", chat), muted(muted)
{
}

ConfigChatAction::~ConfigChatAction() = default;

void ConfigChatAction::exec(ZAZ::BaseChat&) {}

} // namespace ZAZ::UI

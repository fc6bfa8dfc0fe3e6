#include "ZAZ/UI/Chats/ConfigChatAction.h"

#include "UCP/PKT/ChatConfig.h"
#include "ZAZ/BaseChat.h"
#include "ZAZ/BaseChatImpl.h"
#include "ZAZ/ClientImpl.h"

namespace ZAZ::UI {

ConfigChatAction::ConfigChatAction(AChat* chat, bool muted) : ChatAction(chat, "ConfigChatAction"), muted(muted) {}

ConfigChatAction::~ConfigChatAction() = default;

uint32_t ConfigChatAction::modeFor(bool muted) noexcept
{
    return muted ? 1u : 2u;
}

void ConfigChatAction::exec(ZAZ::BaseChat& chat)
{
    if (BaseChatImpl* impl = chat.impl()) {
        auto* p = new UCP::PKT::ChatConfig(impl->key().chatId, impl->chatIndex(), 0);
        p->setMode(modeFor(muted));
        p->setConfigValue(1);
        p->orChannel(impl->channelIndex() & 0xFF);
        impl->client()->sendRequest(p, 0);
    }
    finish();
}

} // namespace ZAZ::UI

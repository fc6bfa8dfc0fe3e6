#pragma once
#include "tkd_api.h"

// TKD::Zaz::ZazChatsListListenerMixin: what a screen state that draws a persona's chats hears from
// its ZazChatsList while added as a participant. Thread: the list's UI thread.
namespace TKD::Zaz {

class ZazChatsListListenerMixin {
public:
    virtual ~ZazChatsListListenerMixin() = default;
    // Membership or order of the chats changed, or the selected flag.
    virtual void onChatsListChanged() {}
    // A new message in the assistant chat.
    virtual void onNewAssistantMessage(tkd_zaz_msg* /*message*/) {}
};

} // namespace TKD::Zaz

#pragma once
// TKD::Zaz::ZazChatListenerMixin: what a screen state that shows a chat hears from the chat model
// while it is added as a participant (ZazChat::addListener). Every operation does nothing unless
// overridden. Thread: the chat's UI thread.
#include "tkd_api.h"

#include <cstdint>
#include <memory>

namespace TKD::Zaz {

class ZazChat;
class ZazMessage;

class ZazChatListenerMixin {
public:
    virtual ~ZazChatListenerMixin() = default;

    virtual void onChatChanged(ZazChat&) {}
    virtual void onChatBlocked(ZazChat&) {}
    virtual void onHistoryLoaded(ZazChat&) {}
    virtual void onMembersChanged(ZazChat&) {}
    virtual void onNewMessage(ZazChat&, tkd_zaz_msg* /*message*/, uint32_t /*flags*/) {}
    virtual void onMessageChanged(ZazChat&, tkd_zaz_msg* /*message*/) {}
    virtual void onMessageRemoved(ZazChat&, uint64_t /*messageId*/) {}
    virtual void onUnreadStateChanged() {}
    virtual void onUnreadCountChanged() {}
    virtual void onChatRemoved() {}
    virtual void onEditorStateChanged() {}
    virtual void onEditorStateUpdated() {}
    virtual void onMessageEditRequested(const std::shared_ptr<ZazMessage>&) {}
    virtual void onMessageReplayRequested(const std::shared_ptr<ZazMessage>&) {}
    virtual void onMessageForwardRequested(const std::shared_ptr<ZazMessage>&, const std::shared_ptr<ZazChat>&) {}
    virtual void onMsgJumpRequested() {}
    virtual void onSendTaskExecuted() {}
};

} // namespace TKD::Zaz

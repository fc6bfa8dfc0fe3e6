#pragma once
// Tallik::Chat::History::ZazChatChain: the history core's view of a chat model: the native
// message chain (msg_next/msg_prev), the chat's newest and first unread message, unread count,
// position record and history loading. Keeps the chat alive while the history follows it.
// Thread: the chat's UI thread.
#include "Tallik/Chat/HistoryCore/MessageChain.h"

#include <memory>

namespace TKD::Zaz {
class ZazChat;
}

namespace Tallik::Chat::History {

class ZazChatChain : public MessageChain {
public:
    explicit ZazChatChain(std::shared_ptr<TKD::Zaz::ZazChat> chat);

    MsgHandle next(MsgHandle message) const override;
    MsgHandle prev(MsgHandle message) const override;
    uint64_t ts(MsgHandle message) const override;
    bool isPrevFor(MsgHandle older, MsgHandle newer) const override;

    MsgHandle newestMessage() const override;
    MsgHandle firstUnreadMessage() const override;
    int unreadCount() const override;
    MsgHandle findMessage(uint64_t ts) const override;
    std::string chatID() const override;

    std::optional<SavedPosition> scrollPosition() const override;
    void setScrollPosition(std::optional<SavedPosition> position) override;

    bool isHaveLoadHistoryRequest() const override;
    uint32_t historySize() const override;
    void loadHistory(uint32_t count) override;

    const std::shared_ptr<TKD::Zaz::ZazChat>& chat() const { return m_chat; }

private:
    std::shared_ptr<TKD::Zaz::ZazChat> m_chat;
};

} // namespace Tallik::Chat::History

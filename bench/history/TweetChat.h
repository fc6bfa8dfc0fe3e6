#pragma once
// The benchmark's chat: n messages over fake native handles, oldest first, made from the tweets of
// a sample file cycled (text and author); every fifth message quotes the one two before it. It is
// the history model's chain (all of it loaded) and makes items in the chat's message context.
#include "Tallik/Chat/HistoryCore/MessageChain.h"
#include "Tallik/Chat/Messages/UIMessage.h"

#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

namespace TKD {
class UiContext;
}

namespace HistoryBench {

class TweetChat : public Tallik::Chat::History::MessageChain {
public:
    using MsgHandle = Tallik::Chat::History::MsgHandle;
    using Message = Tallik::Chat::Messages::UIMessage::MessagePtr;

    // Scripts the fake core's chat calls and the user names, then makes the messages.
    TweetChat(TKD::UiContext& ctx, const QString& tweetsFile, int count);

    int size() const { return int(m_messages.size()); }
    const Message& message(int index) const { return m_messages[size_t(index)]; }
    MsgHandle handleAt(int index) const;
    int indexOf(MsgHandle message) const;
    // The item of a message in the chat's context (scrolls to quotes through scrollTo when set).
    std::unique_ptr<Tallik::Chat::Messages::UIMessage> makeItem(MsgHandle message) const;
    std::function<void(uint64_t ts, uint64_t fromTs)> scrollTo;

    MsgHandle next(MsgHandle message) const override;
    MsgHandle prev(MsgHandle message) const override;
    uint64_t ts(MsgHandle message) const override;
    MsgHandle newestMessage() const override;
    MsgHandle firstUnreadMessage() const override { return nullptr; }
    int unreadCount() const override { return 0; }
    MsgHandle findMessage(uint64_t ts) const override;
    std::string chatID() const override { return "bench-chat"; }
    std::optional<Tallik::Chat::History::SavedPosition> scrollPosition() const override { return m_position; }
    void setScrollPosition(std::optional<Tallik::Chat::History::SavedPosition> p) override { m_position = p; }
    bool isHaveLoadHistoryRequest() const override { return false; }
    uint32_t historySize() const override { return uint32_t(m_messages.size()); }
    void loadHistory(uint32_t) override {}

private:
    TKD::UiContext& m_ctx;
    std::vector<Message> m_messages;
    std::unordered_map<MsgHandle, int> m_index;
    std::shared_ptr<Tallik::Chat::Messages::MessageContextWithChat> m_context;
    std::optional<Tallik::Chat::History::SavedPosition> m_position;
};

} // namespace HistoryBench

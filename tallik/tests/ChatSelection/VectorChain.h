/*
 * Serves a plain vector as the chain the history model walks, turning handles into neighbours,
 * times and messages by searching for the handle's index. Tests fill the vector before the history
 * opens. Unknown and null handles share the index -1, which the lookups answer with null or 0.
 */
#pragma once
// A message chain over a list of message models (oldest first) whose fake native handles the
// history walks; nothing unread, nothing to load.
#include "Tallik/Chat/HistoryCore/MessageChain.h"
#include "TKD/Zaz/ZazMessage.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace ChatSelectionTest {

using Tallik::Chat::History::MsgHandle;
using Tallik::Chat::History::SavedPosition;

class VectorChain : public Tallik::Chat::History::MessageChain {
public:
    // Must be in order of time, as next() and prev() go by position alone.
    std::vector<std::shared_ptr<TKD::Zaz::ZazMessage>> messages;

    std::shared_ptr<TKD::Zaz::ZazMessage> messageOf(MsgHandle h) const
    {
        const int i = indexOf(h);
        return i < 0 ? nullptr : messages[size_t(i)];
    }
    MsgHandle next(MsgHandle h) const override
    {
        const int i = indexOf(h);
        // The check for i >= 0 matters: for an unknown handle, i + 1 would be 0 and the oldest
        // message would come back.
        return i >= 0 && i + 1 < int(messages.size()) ? messages[size_t(i + 1)]->handle() : nullptr;
    }
    MsgHandle prev(MsgHandle h) const override
    {
        const int i = indexOf(h);
        // Covers both the oldest message, 0, and an unknown handle, -1.
        return i > 0 ? messages[size_t(i - 1)]->handle() : nullptr;
    }
    uint64_t ts(MsgHandle h) const override
    {
        const auto m = messageOf(h);
        return m ? m->ts : 0;
    }
    MsgHandle newestMessage() const override { return messages.empty() ? nullptr : messages.back()->handle(); }
    MsgHandle firstUnreadMessage() const override { return nullptr; }
    int unreadCount() const override { return 0; }
    MsgHandle findMessage(uint64_t ts) const override
    {
        // With equal times the older entry wins.
        for (const auto& m : messages)
            if (m->ts == ts) return m->handle();
        return nullptr;
    }
    std::string chatID() const override { return "chat"; }
    std::optional<SavedPosition> scrollPosition() const override { return std::nullopt; }
    void setScrollPosition(std::optional<SavedPosition>) override {}
    bool isHaveLoadHistoryRequest() const override { return false; }
    uint32_t historySize() const override { return uint32_t(messages.size()); }
    void loadHistory(uint32_t) override {}

private:
    int indexOf(MsgHandle h) const
    {
        // Lets callers pass the null that next() and prev() return at the ends.
        if (!h) return -1;
        for (size_t i = 0; i < messages.size(); ++i)
            if (messages[i]->handle() == h) return int(i);
        return -1;
    }
};

} // namespace ChatSelectionTest

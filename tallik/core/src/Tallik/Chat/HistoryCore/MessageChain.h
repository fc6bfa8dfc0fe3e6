#pragma once
// Tallik::Chat::History::MessageChain: what the history models read and ask of one chat: the
// message chain (newer/older neighbours of a handle), the chat's newest and first unread
// message, its unread count, its saved scroll position and its history loading. The UI supplies
// it over the chat model; the core's tests use a fake of any length. Thread: the UI thread.
#include "Tallik/Chat/HistoryCore/HistoryItem.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Tallik::Chat::History {

// Where a chat's history is to open. firstIdx -1 marks a jump target (anchorIdx -1, offset 0).
struct SavedPosition {
    MsgHandle message = nullptr; // the message at index 0 (or the jump target)
    int firstIdx = -1;
    int anchorIdx = -1;
    double anchorOffset = 0;
    bool operator==(const SavedPosition&) const = default;
};

class MessageChain {
public:
    virtual ~MessageChain() = default;

    // The next newer message; nil after the newest.
    virtual MsgHandle next(MsgHandle message) const = 0;
    // The next older message; nil before the oldest loaded one (and for nil).
    virtual MsgHandle prev(MsgHandle message) const = 0;
    virtual uint64_t ts(MsgHandle message) const = 0;
    // Whether older is the previous message of newer.
    virtual bool isPrevFor(MsgHandle older, MsgHandle newer) const { return older && prev(newer) == older; }

    // The chat's newest message; nil for an empty chat or one without native object.
    virtual MsgHandle newestMessage() const = 0;
    virtual MsgHandle firstUnreadMessage() const = 0;
    virtual int unreadCount() const = 0;
    // The message with this ts; nil when there is none.
    virtual MsgHandle findMessage(uint64_t ts) const = 0;
    virtual std::string chatID() const = 0;

    // The position record kept on the chat for its next showing.
    virtual std::optional<SavedPosition> scrollPosition() const = 0;
    virtual void setScrollPosition(std::optional<SavedPosition> position) = 0;

    virtual bool isHaveLoadHistoryRequest() const = 0;
    // The number of messages the chat has loaded.
    virtual uint32_t historySize() const = 0;
    virtual void loadHistory(uint32_t count) = 0;
};

} // namespace Tallik::Chat::History

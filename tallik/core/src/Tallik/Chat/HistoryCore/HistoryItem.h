#pragma once
// Tallik::Chat::History::HistoryItem: what the history models and the list's layout know of one
// shown message: its native handle and timestamp, the item flags, the height of its last layout
// and a drawing it can drop. The UI's message items derive from it; the core's tests use plain
// fakes. Thread: the UI thread of its window.
#include <cstdint>

// The message handle type of the C interface (tkd_api.h), opaque here.
struct tkd_zaz_msg;

namespace Tallik::Chat::History {

// A native message handle; nullptr is the nil handle (no message).
using MsgHandle = tkd_zaz_msg*;

enum ItemFlag : int {
    lastInGroup = 1,
    showHeader = 2,
    showDayDivider = 4,
    groupItem = 8,
    unreadMarker = 16,
    searchResponse = 32,
    foundMessage = 64,
};

class HistoryItem {
public:
    virtual ~HistoryItem() = default;

    virtual MsgHandle handle() const = 0;
    // The message's identity in its chat (seconds in the high 32 bits).
    virtual uint64_t ts() const = 0;

    // Sets this item's flags and recomputes the day-divider and header flags of newer (the next
    // newer item; null when this is the chat's newest). unreadMark is the handle of the message
    // above which the "Unread messages" bar stands (nil for none).
    virtual void init(HistoryItem* newer, MsgHandle unreadMark) = 0;
    // Drops the built drawing; the next paint builds it again.
    virtual void dropCache() = 0;

    int flags() const { return m_flags; }
    bool hasFlag(int bits) const { return (m_flags & bits) != 0; }
    void setFlag(int bits) { m_flags |= bits; }
    void clearFlag(int bits) { m_flags &= ~bits; }

    double measuredHeight = 0;

private:
    int m_flags = 0;
};

} // namespace Tallik::Chat::History

#pragma once
// A chat of any length for the history core's tests: message ids 1..n oldest first, handles are
// the ids, ts the id in the high 32 bits. Edits mimic the native chain; the chat's operations are
// recorded.
#include "Tallik/Chat/HistoryCore/HistoryItem.h"
#include "Tallik/Chat/HistoryCore/MessageChain.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace HistoryTest {

using namespace Tallik::Chat::History;

inline MsgHandle handleOf(uint64_t id)
{
    return reinterpret_cast<MsgHandle>(static_cast<uintptr_t>(id));
}
inline uint64_t idOf(MsgHandle h)
{
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(h));
}
inline uint64_t tsOf(uint64_t id)
{
    return id << 32;
}

class FakeChain : public MessageChain {
public:
    explicit FakeChain(int count = 0)
    {
        for (int i = 0; i < count; ++i) m_ids.push_back(++m_nextId);
        reindex();
    }

    MsgHandle next(MsgHandle m) const override { return at(place(m), +1); }
    MsgHandle prev(MsgHandle m) const override { return at(place(m), -1); }
    uint64_t ts(MsgHandle m) const override { return tsOf(idOf(m)); }
    MsgHandle newestMessage() const override { return m_ids.empty() ? nullptr : handleOf(m_ids.back()); }
    MsgHandle firstUnreadMessage() const override
    {
        return unread > 0 && unread <= static_cast<int>(m_ids.size()) ? handleOf(m_ids[m_ids.size() - unread])
                                                                      : nullptr;
    }
    int unreadCount() const override { return unread; }
    MsgHandle findMessage(uint64_t ts) const override
    {
        const uint64_t id = ts >> 32;
        return m_place.count(id) ? handleOf(id) : nullptr;
    }
    std::string chatID() const override { return "chat-1"; }
    std::optional<SavedPosition> scrollPosition() const override { return position; }
    void setScrollPosition(std::optional<SavedPosition> p) override { position = p; }
    bool isHaveLoadHistoryRequest() const override { return loading; }
    uint32_t historySize() const override
    {
        return static_cast<uint32_t>(m_ids.size()) - static_cast<uint32_t>(hidden);
    }
    void loadHistory(uint32_t count) override { loadRequests.push_back(count); }

    // Edits.
    MsgHandle addNewest()
    {
        m_ids.push_back(++m_nextId);
        reindex();
        return handleOf(m_ids.back());
    }
    // A message loaded older than the oldest.
    MsgHandle addOldest()
    {
        m_ids.insert(m_ids.begin(), ++m_nextId);
        reindex();
        return handleOf(m_ids.front());
    }
    // A new message placed after (newer than) the message at chain position pos.
    MsgHandle insertAfter(size_t pos)
    {
        m_ids.insert(m_ids.begin() + static_cast<long>(pos) + 1, ++m_nextId);
        reindex();
        return handleOf(m_ids[pos + 1]);
    }
    void remove(MsgHandle m)
    {
        const int p = place(m);
        if (p < 0) return;
        m_ids.erase(m_ids.begin() + p);
        reindex();
    }
    // The message count newer steps from the newest.
    MsgHandle fromNewest(int steps) const { return handleOf(m_ids[m_ids.size() - 1 - steps]); }
    size_t size() const { return m_ids.size(); }
    int place(MsgHandle m) const
    {
        auto it = m_place.find(idOf(m));
        return it == m_place.end() ? -1 : static_cast<int>(it->second);
    }

    // The native side loads one more older message: the handle that became the oldest loaded.
    MsgHandle revealOlder() { return hidden > 0 ? handleOf(m_ids[static_cast<size_t>(--hidden)]) : nullptr; }

    // The oldest messages not loaded yet (prev of the oldest loaded is nil).
    int hidden = 0;
    int unread = 0;
    bool loading = false;
    std::optional<SavedPosition> position;
    std::vector<uint32_t> loadRequests;

private:
    MsgHandle at(int p, int step) const
    {
        if (p < 0) return nullptr;
        const int q = p + step;
        return q >= hidden && q < static_cast<int>(m_ids.size()) ? handleOf(m_ids[q]) : nullptr;
    }
    void reindex()
    {
        m_place.clear();
        for (size_t i = 0; i < m_ids.size(); ++i) m_place[m_ids[i]] = i;
    }

    std::vector<uint64_t> m_ids;
    std::unordered_map<uint64_t, size_t> m_place;
    uint64_t m_nextId = 0;
};

// An item that records how the model treats it. Items of the unread mark get unreadMarker.
class FakeItem : public HistoryItem {
public:
    explicit FakeItem(MsgHandle h) : m_handle(h) {}
    MsgHandle handle() const override { return m_handle; }
    uint64_t ts() const override { return m_handle ? tsOf(idOf(m_handle)) : 0; }
    void init(HistoryItem* newer, MsgHandle mark) override
    {
        ++inits;
        this->newer = newer;
        if (m_handle && m_handle == mark) setFlag(unreadMarker);
    }
    void dropCache() override { ++drops; }

    int inits = 0;
    int drops = 0;
    HistoryItem* newer = nullptr;

private:
    MsgHandle m_handle;
};

// Deterministic varied heights, 30 to 149 px.
inline double heightOfId(uint64_t id)
{
    return 30.0 + static_cast<double>((id * 7919) % 120);
}

} // namespace HistoryTest

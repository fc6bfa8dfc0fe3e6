#pragma once
// ZAZ::UI::ANLCache: the number-lookup cache of a client. Answers from memory and asks the service
// for numbers that are unknown or whose answer is older than kFreshMs; lookups asked for while
// offline wait for sendPending. Entries are never evicted: they come only from the user's own
// lookups. Counted; the owning client's UI thread.
#include "RefObj.h"
#include "Utils/StrSlice.h"
#include "ZAZ/UI/Numbers/NLCEntry.h"

#include <cstdint>
#include <map>

namespace ZAZ::UI {

class NetClient;

class ANLCache : public RefObj {
public:
    static constexpr uint64_t kFreshMs = 600000;

    // channel: the owning client (0 the main client).
    explicit ANLCache(NetClient* client, uint32_t channel = 0) : m_client(client), m_channel(channel) {}
    ~ANLCache() override;

    // The entry of the number (never null); starts a lookup when it is missing or stale.
    NLCEntry* getEntry(Utils::StrSlice number);
    // Goes online and sends every pending lookup, in key order.
    virtual void sendPending();
    // Goes offline; pending lookups stay.
    virtual void onDisconnected() { m_online = false; }
    // Applies the result of a lookup of the number with that key.
    void onResult(uint64_t key, uint64_t userId, int32_t callPrice, int32_t messagePrice);

    bool isOnline() const noexcept { return m_online; }
    uint32_t channel() const noexcept { return m_channel; }
    size_t size() const noexcept { return m_entries.size(); }
    size_t pendingCount() const noexcept { return m_pending.size(); }
    // The key of a number: its decimal digits as one integer.
    static uint64_t keyOf(Utils::StrSlice number) noexcept { return number.digitsOnlyToUInt64(); }

protected:
    virtual NLCEntry* createEntry(Utils::StrSlice number);
    virtual void onEntryUpdated(NLCEntry* /*entry*/) {}
    // Sends the lookup of the entry's number over the session.
    virtual void sendLookup(NLCEntry& entry);
    // Milliseconds of the client's clock.
    virtual uint64_t nowMs() const;

    NetClient* m_client;
    uint32_t m_channel;
    bool m_online = false;

private:
    std::map<uint64_t, NLCEntry::Ptr> m_entries;
    std::map<uint64_t, NLCEntry::Ptr> m_pending;
};

} // namespace ZAZ::UI

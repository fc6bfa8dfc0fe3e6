/*
 * Keeps service events in one SQLite table, a row per user and stamp, and reads back those newer
 * than a given stamp. Ids and stamps are unsigned in the program but signed in the database, so
 * they are cast on the way in and out.
 */
#include "DevService/Chat/EventStore.h"

namespace DevService::Chat {

namespace {

// The key allows one event per user and stamp, so callers need a fresh stamp for each event.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS chat_service_events(
  user_id INTEGER NOT NULL, stamp INTEGER NOT NULL, code INTEGER NOT NULL, entries BLOB NOT NULL,
  PRIMARY KEY(user_id, stamp));
)";

} // namespace

EventStore::EventStore(Store& store) : m_store(store)
{
    m_store.execScript(kSchema);
}

void EventStore::add(uint64_t userId, const ServiceEvent& e)
{
    m_store.exec("INSERT INTO chat_service_events(user_id, stamp, code, entries) VALUES(?,?,?,?)",
                 {static_cast<int64_t>(userId), static_cast<int64_t>(e.stamp), int64_t(e.code), e.entries});
}

std::vector<ServiceEvent> EventStore::after(uint64_t userId, uint64_t after)
{
    // Stamps are compared as unsigned values: SQLite sees them signed.
    std::vector<ServiceEvent> out;
    for (const auto& r : m_store.query("SELECT stamp, code, entries FROM chat_service_events WHERE user_id = ? "
                                       "ORDER BY stamp",
                                       {static_cast<int64_t>(userId)})) {
        ServiceEvent e;
        e.stamp = static_cast<uint64_t>(Store::integer(r[0]));
        // Strictly above: with after at 5, an event stamped 5 is skipped and one stamped 6 is
        // returned.
        if (e.stamp <= after) continue;
        e.code = static_cast<uint32_t>(Store::integer(r[1]));
        e.entries = Store::text(r[2]);
        out.push_back(std::move(e));
    }
    return out;
}

} // namespace DevService::Chat

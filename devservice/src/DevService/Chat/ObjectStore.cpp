#include "DevService/Chat/ObjectStore.h"

namespace DevService::Chat {

namespace {

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS chat_user_extras(
  user_id INTEGER PRIMARY KEY, profile TEXT NOT NULL DEFAULT '', visibility INTEGER NOT NULL DEFAULT 0,
  source INTEGER NOT NULL DEFAULT 0, mc_status INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS chat_user_access(user_id INTEGER PRIMARY KEY, access INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS chat_chat_extras(
  idx INTEGER PRIMARY KEY, uuid TEXT NOT NULL DEFAULT '', app_meta TEXT NOT NULL DEFAULT '',
  last_number INTEGER NOT NULL DEFAULT 0, ott INTEGER NOT NULL DEFAULT 0, user_flags INTEGER NOT NULL DEFAULT 0,
  global_flags INTEGER NOT NULL DEFAULT 0, hub_id TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS chat_guests(
  idx INTEGER NOT NULL, guest_id INTEGER NOT NULL, name TEXT NOT NULL DEFAULT '', text TEXT NOT NULL DEFAULT '',
  value_one INTEGER NOT NULL DEFAULT 0, value_two INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(idx, guest_id));
)";

int64_t s(uint64_t v)
{
    return static_cast<int64_t>(v);
}
uint64_t u(const Store::Value& v)
{
    return static_cast<uint64_t>(Store::integer(v));
}
uint32_t u32(const Store::Value& v)
{
    return static_cast<uint32_t>(Store::integer(v));
}

} // namespace

ObjectStore::ObjectStore(Store& store) : m_store(store)
{
    m_store.execScript(kSchema);
}

void ObjectStore::putUserExtras(uint64_t userId, const UserExtras& x)
{
    m_store.exec("INSERT OR REPLACE INTO chat_user_extras(user_id, profile, visibility, source, mc_status) "
                 "VALUES(?,?,?,?,?)",
                 {s(userId), x.profile, s(x.visibility), int64_t(x.source), int64_t(x.mcStatus)});
    m_store.exec("INSERT OR REPLACE INTO chat_user_access(user_id, access) VALUES(?,?)", {s(userId), s(x.access)});
}

UserExtras ObjectStore::userExtras(uint64_t userId)
{
    UserExtras x;
    auto rows = m_store.query("SELECT profile, visibility, source, mc_status FROM chat_user_extras WHERE user_id = ?",
                              {s(userId)});
    if (rows.empty()) return x;
    x.profile = Store::text(rows[0][0]);
    x.visibility = u(rows[0][1]);
    x.source = u32(rows[0][2]);
    x.mcStatus = u32(rows[0][3]);
    auto access = m_store.query("SELECT access FROM chat_user_access WHERE user_id = ?", {s(userId)});
    if (!access.empty()) x.access = u(access[0][0]);
    return x;
}

void ObjectStore::putChatExtras(uint32_t chatIndex, const ChatExtras& x)
{
    m_store.exec("INSERT OR REPLACE INTO chat_chat_extras(idx, uuid, app_meta, last_number, ott, user_flags, "
                 "global_flags, hub_id) VALUES(?,?,?,?,?,?,?,?)",
                 {int64_t(chatIndex), x.uuid, x.appMeta, s(x.lastNumber), int64_t(x.ottNumber ? 1 : 0),
                  int64_t(x.userFlags), int64_t(x.globalFlags), x.hubId});
}

ChatExtras ObjectStore::chatExtras(uint32_t chatIndex)
{
    ChatExtras x;
    auto rows = m_store.query("SELECT uuid, app_meta, last_number, ott, user_flags, global_flags, hub_id "
                              "FROM chat_chat_extras WHERE idx = ?",
                              {int64_t(chatIndex)});
    if (rows.empty()) return x;
    const auto& r = rows[0];
    x.uuid = Store::text(r[0]);
    x.appMeta = Store::text(r[1]);
    x.lastNumber = u(r[2]);
    x.ottNumber = Store::integer(r[3]) != 0;
    x.userFlags = u32(r[4]);
    x.globalFlags = u32(r[5]);
    x.hubId = Store::text(r[6]);
    return x;
}

void ObjectStore::putGuest(uint32_t chatIndex, const Guest& g)
{
    m_store.exec("INSERT OR REPLACE INTO chat_guests(idx, guest_id, name, text, value_one, value_two) "
                 "VALUES(?,?,?,?,?,?)",
                 {int64_t(chatIndex), s(g.id), g.name, g.text, s(g.valueOne), s(g.valueTwo)});
}

std::vector<Guest> ObjectStore::guests(uint32_t chatIndex)
{
    std::vector<Guest> out;
    for (const auto& r : m_store.query("SELECT guest_id, name, text, value_one, value_two FROM chat_guests "
                                       "WHERE idx = ? ORDER BY guest_id",
                                       {int64_t(chatIndex)})) {
        Guest g;
        g.id = u(r[0]);
        g.name = Store::text(r[1]);
        g.text = Store::text(r[2]);
        g.valueOne = u(r[3]);
        g.valueTwo = u(r[4]);
        out.push_back(std::move(g));
    }
    return out;
}

} // namespace DevService::Chat

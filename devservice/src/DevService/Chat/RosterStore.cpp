/*
 * Keeps roster groups, their members and their invitees in three SQLite tables, reached through
 * the Store given to the constructor. Group fields live in one table, while the other two hold
 * plain pairs of group and user id, so membership and invitations change without touching the
 * group row. The tables declare no foreign keys: the add methods don't check that the group
 * exists, and removeGroup clears the pairs itself. Ids are unsigned in the interface and signed in
 * the database, converted on each way in and out.
 */
#include "DevService/Chat/RosterStore.h"

namespace DevService::Chat {

namespace {

// Each statement has IF NOT EXISTS, so running the script on a filled database leaves its rows
// alone. The paired primary keys keep a user at most once per group, which INSERT OR IGNORE relies
// on, and they serve lookups by group. The extra index serves lookups by user.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS chat_roster_groups(
  id INTEGER PRIMARY KEY, owner INTEGER NOT NULL DEFAULT 0, contact_id INTEGER NOT NULL DEFAULT 0,
  user_id INTEGER NOT NULL DEFAULT 0, flags INTEGER NOT NULL DEFAULT 0, attr INTEGER NOT NULL DEFAULT 0,
  first TEXT NOT NULL DEFAULT '', last TEXT NOT NULL DEFAULT '', bio TEXT NOT NULL DEFAULT '',
  avatar TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS chat_roster_members(
  group_id INTEGER NOT NULL, user_id INTEGER NOT NULL, PRIMARY KEY(group_id, user_id));
CREATE INDEX IF NOT EXISTS chat_roster_members_user ON chat_roster_members(user_id);
CREATE TABLE IF NOT EXISTS chat_roster_invitees(
  group_id INTEGER NOT NULL, user_id INTEGER NOT NULL, PRIMARY KEY(group_id, user_id));
)";

// SQLite integers are signed 64-bit. An id of 2^63 or more is stored as a negative number and u()
// turns it back into the same id.
int64_t s(uint64_t v)
{
    return static_cast<int64_t>(v);
}
uint64_t u(const Store::Value& v)
{
    return static_cast<uint64_t>(Store::integer(v));
}

// Reads column 0 only, so a query passed here must select the wanted id first.
std::vector<uint64_t> ids(const std::vector<Store::Row>& rows)
{
    std::vector<uint64_t> out;
    out.reserve(rows.size());
    for (const auto& r : rows) out.push_back(u(r[0]));
    return out;
}

} // namespace

RosterStore::RosterStore(Store& store) : m_store(store)
{
    m_store.execScript(kSchema);
}

// Replaces the whole row when the id exists, so a caller changing one field must start from
// group() and pass the rest back. Members and invitees of the group stay.
uint64_t RosterStore::putGroup(const RosterGroup& g)
{
    // A NULL id takes the next free one.
    const Store::Value id = g.id ? Store::Value(s(g.id)) : Store::Value(nullptr);
    m_store.exec("INSERT OR REPLACE INTO chat_roster_groups(id, owner, contact_id, user_id, flags, attr, first, last, "
                 "bio, avatar) VALUES(?,?,?,?,?,?,?,?,?,?)",
                 {id, s(g.owner), s(g.contactId), s(g.userId), int64_t(g.flags), int64_t(g.attr), g.firstName,
                  g.lastName, g.bio, g.avatarUrl});
    // lastInsertId is asked only when SQLite chose the id, and must come before any other insert
    // on this store.
    return g.id ? g.id : static_cast<uint64_t>(m_store.lastInsertId());
}

std::optional<RosterGroup> RosterStore::group(uint64_t id)
{
    // The column order here fixes the indexes r[0] to r[9] below; change both together.
    auto rows = m_store.query("SELECT id, owner, contact_id, user_id, flags, attr, first, last, bio, avatar "
                              "FROM chat_roster_groups WHERE id = ?",
                              {s(id)});
    if (rows.empty()) return std::nullopt;
    const auto& r = rows[0];
    RosterGroup g;
    g.id = u(r[0]);
    g.owner = u(r[1]);
    g.contactId = u(r[2]);
    g.userId = u(r[3]);
    g.flags = static_cast<uint32_t>(Store::integer(r[4]));
    g.attr = static_cast<uint32_t>(Store::integer(r[5]));
    g.firstName = Store::text(r[6]);
    g.lastName = Store::text(r[7]);
    g.bio = Store::text(r[8]);
    g.avatarUrl = Store::text(r[9]);
    return g;
}

void RosterStore::removeGroup(uint64_t id)
{
    // One transaction covers the three deletes, so a group can't go while its pairs stay. That
    // matters because SQLite may hand out the id again: after removing group 7, the highest, the
    // next group put with id 0 becomes 7 and would inherit leftover members.
    m_store.transaction([&] {
        m_store.exec("DELETE FROM chat_roster_members WHERE group_id = ?", {s(id)});
        m_store.exec("DELETE FROM chat_roster_invitees WHERE group_id = ?", {s(id)});
        m_store.exec("DELETE FROM chat_roster_groups WHERE id = ?", {s(id)});
    });
}

bool RosterStore::addMember(uint64_t groupId, uint64_t userId)
{
    // A new pair changes one row and gives true; an existing pair is ignored, changes none and
    // gives false.
    return m_store.exec("INSERT OR IGNORE INTO chat_roster_members(group_id, user_id) VALUES(?, ?)",
                        {s(groupId), s(userId)}) > 0;
}

bool RosterStore::removeMember(uint64_t groupId, uint64_t userId)
{
    // False when the user wasn't a member. An invitation of the same user stays in its own table.
    return m_store.exec("DELETE FROM chat_roster_members WHERE group_id = ? AND user_id = ?", {s(groupId), s(userId)}) >
           0;
}

void RosterStore::addInvitee(uint64_t groupId, uint64_t userId)
{
    m_store.exec("INSERT OR IGNORE INTO chat_roster_invitees(group_id, user_id) VALUES(?, ?)", {s(groupId), s(userId)});
}

bool RosterStore::isInvitee(uint64_t groupId, uint64_t userId)
{
    return !m_store.query("SELECT 1 FROM chat_roster_invitees WHERE group_id = ? AND user_id = ?", {s(groupId), s(userId)})
                .empty();
}

std::vector<uint64_t> RosterStore::members(uint64_t groupId)
{
    return ids(m_store.query("SELECT user_id FROM chat_roster_members WHERE group_id = ? ORDER BY user_id",
                             {s(groupId)}));
}

std::vector<uint64_t> RosterStore::groupsOf(uint64_t userId)
{
    return ids(m_store.query("SELECT group_id FROM chat_roster_members WHERE user_id = ? ORDER BY group_id",
                             {s(userId)}));
}

std::vector<uint64_t> RosterStore::rosterOf(uint64_t userId)
{
    // Joins the user's memberships (a) with all memberships of the same groups (b). With group 1
    // holding users 5 and 7, and group 2 holding 5, 7 and 9, user 5 yields 7, 7, 9; DISTINCT makes
    // that 7, 9.
    return ids(m_store.query("SELECT DISTINCT b.user_id FROM chat_roster_members a JOIN chat_roster_members b "
                             "ON a.group_id = b.group_id WHERE a.user_id = ? AND b.user_id != ? ORDER BY b.user_id",
                             {s(userId), s(userId)}));
}

} // namespace DevService::Chat

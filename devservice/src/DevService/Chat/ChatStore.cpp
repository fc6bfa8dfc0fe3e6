/*
 * Maps the chat server's records onto SQLite tables through short bound statements and keeps no
 * cache, so each read goes back to the tables. The constructor creates the schema the other
 * methods rely on. A chat is found by its ChatID pair or by its numeric index, and the index ties
 * members, messages, events, reactions and admins to it. Adding a message also moves its chat's
 * last stamp forward, which sets the chat's place in the lists. Methods that issue two statements
 * open no transaction themselves; a caller that needs them to land together wraps them in
 * transaction().
 */
#include "DevService/Chat/ChatStore.h"

#include "DevService/Decimal.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstdio>
#include <stdexcept>

namespace DevService::Chat {

namespace {

// With IF NOT EXISTS the script can run on each start and keeps existing rows, but a column added
// here does not reach a table that exists already. No foreign keys are declared, so deleting a row
// from one table removes nothing from the others. The primary key (idx, stamp) of messages and of
// events lets a stamp occur once per chat in each of the two tables.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS chat_users(
  id INTEGER PRIMARY KEY, login TEXT NOT NULL UNIQUE, token_hash TEXT NOT NULL,
  display TEXT NOT NULL DEFAULT '', first TEXT NOT NULL DEFAULT '', last TEXT NOT NULL DEFAULT '',
  phone TEXT NOT NULL DEFAULT '', email TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS chat_chats(
  idx INTEGER PRIMARY KEY AUTOINCREMENT, first INTEGER NOT NULL, second INTEGER NOT NULL,
  subject BLOB NOT NULL DEFAULT '', info BLOB NOT NULL DEFAULT '', text BLOB NOT NULL DEFAULT '',
  version INTEGER NOT NULL DEFAULT 0, value INTEGER NOT NULL DEFAULT 0, last_stamp INTEGER NOT NULL DEFAULT 0,
  UNIQUE(first, second));
CREATE TABLE IF NOT EXISTS chat_members(
  idx INTEGER NOT NULL, user_id INTEGER NOT NULL, joined INTEGER NOT NULL DEFAULT 0,
  read_stamp INTEGER NOT NULL DEFAULT 0, hidden INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(idx, user_id));
CREATE TABLE IF NOT EXISTS chat_messages(
  idx INTEGER NOT NULL, stamp INTEGER NOT NULL, sender INTEGER NOT NULL, peer_value INTEGER NOT NULL,
  stamp2 INTEGER NOT NULL, flags INTEGER NOT NULL, body BLOB NOT NULL, entries BLOB NOT NULL,
  PRIMARY KEY(idx, stamp));
CREATE TABLE IF NOT EXISTS chat_user_data(
  user_id INTEGER NOT NULL, ref_id INTEGER NOT NULL, value INTEGER NOT NULL, payload BLOB NOT NULL,
  PRIMARY KEY(user_id, ref_id));
CREATE TABLE IF NOT EXISTS chat_message_user_data(
  idx INTEGER NOT NULL, stamp INTEGER NOT NULL, user_id INTEGER NOT NULL, text BLOB NOT NULL,
  PRIMARY KEY(idx, stamp, user_id));
CREATE TABLE IF NOT EXISTS chat_events(
  idx INTEGER NOT NULL, stamp INTEGER NOT NULL, packet BLOB NOT NULL, PRIMARY KEY(idx, stamp));
CREATE TABLE IF NOT EXISTS chat_serials(name TEXT PRIMARY KEY, value INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS chat_reactions(
  idx INTEGER NOT NULL, stamp INTEGER NOT NULL, user_id INTEGER NOT NULL, code INTEGER NOT NULL,
  PRIMARY KEY(idx, stamp, user_id));
CREATE TABLE IF NOT EXISTS chat_admins(idx INTEGER NOT NULL, user_id INTEGER NOT NULL, PRIMARY KEY(idx, user_id));
)";

// u64 values travel through SQLite's signed integers bit for bit.
int64_t s(uint64_t v)
{
    // A value of 2^63 or more turns negative, so 2^64 - 1 is stored as -1 and u() turns it back.
    // Equality works over the full range, but SQL's <, max and ORDER BY compare the signed form
    // and follow the unsigned order only for values below 2^63.
    return static_cast<int64_t>(v);
}
uint64_t u(const Store::Value& v)
{
    return static_cast<uint64_t>(Store::integer(v));
}

User userFrom(const Store::Row& r)
{
    User x;
    x.id = u(r[0]);
    x.login = Store::text(r[1]);
    x.displayName = Store::text(r[2]);
    x.firstName = Store::text(r[3]);
    x.lastName = Store::text(r[4]);
    x.phone = Store::text(r[5]);
    x.email = Store::text(r[6]);
    return x;
}

// userFrom reads these columns by position, so both change together. The token hash is left out on
// purpose of no User field holding it; checkLogin selects it separately. The trailing space lets
// callers append their WHERE clause.
constexpr const char* kUserCols = "SELECT id, login, display, first, last, phone, email FROM chat_users ";
// The column order is shared with chatFrom and with chatsOf, which spells the list out again for
// its join. A change to one has to be made in all three.
constexpr const char* kChatCols =
    "SELECT idx, first, second, subject, info, text, version, value, last_stamp FROM chat_chats ";
// Read by position in messageFrom. The chat index is not selected, because a Message does not
// carry it and the callers already have it.
constexpr const char* kMsgCols = "SELECT stamp, sender, peer_value, stamp2, flags, body, entries FROM chat_messages ";

ChatRow chatFrom(const Store::Row& r)
{
    ChatRow c;
    c.index = static_cast<uint32_t>(Store::integer(r[0]));
    c.id.first = u(r[1]);
    c.id.second = u(r[2]);
    c.subject = Store::text(r[3]);
    c.info = Store::text(r[4]);
    c.text = Store::text(r[5]);
    c.version = u(r[6]);
    c.value = u(r[7]);
    c.lastStamp = u(r[8]);
    return c;
}

} // namespace

ChatStore::ChatStore(Store& store) : m_store(store)
{
    m_store.execScript(kSchema);
}

std::string ChatStore::tokenHash(const std::string& token)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(token.data(), token.size(), md, &n, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    std::string hex;
    // Room for two hex digits and the terminating null. The format keeps a leading zero, so byte
    // 10 becomes 0a and the 32 bytes of a SHA-256 digest give 64 characters.
    char b[3];
    for (unsigned i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02x", md[i]);
        hex += b;
    }
    return hex;
}

// With id 0 the id column is left out of the insert, so SQLite picks the id and lastInsertId()
// reports it; that call has to follow the insert directly. A given id is stored and returned
// unchanged. The login is UNIQUE, so a login already taken violates the constraint in both
// branches.
uint64_t ChatStore::addUser(const User& user, const std::string& token)
{
    if (user.id)
        m_store.exec("INSERT INTO chat_users(id, login, token_hash, display, first, last, phone, email) "
                     "VALUES(?,?,?,?,?,?,?,?)",
                     {s(user.id), user.login, tokenHash(token), user.displayName, user.firstName, user.lastName,
                      user.phone, user.email});
    else
        m_store.exec("INSERT INTO chat_users(login, token_hash, display, first, last, phone, email) "
                     "VALUES(?,?,?,?,?,?,?)",
                     {user.login, tokenHash(token), user.displayName, user.firstName, user.lastName, user.phone,
                      user.email});
    return user.id ? user.id : static_cast<uint64_t>(m_store.lastInsertId());
}

void ChatStore::setToken(uint64_t userId, const std::string& token)
{
    m_store.exec("UPDATE chat_users SET token_hash = ? WHERE id = ?", {tokenHash(token), s(userId)});
}

// Login and token hash stay as they are; setToken changes the latter. An id without a row matches
// nothing, and the caller is not told.
void ChatStore::updateUser(const User& user)
{
    m_store.exec("UPDATE chat_users SET display = ?, first = ?, last = ?, phone = ?, email = ? WHERE id = ?",
                 {user.displayName, user.firstName, user.lastName, user.phone, user.email, s(user.id)});
}

// The login column has SQLite's default binary collation, so logins that differ only in case are
// different users.
std::optional<User> ChatStore::userByLogin(const std::string& login)
{
    auto rows = m_store.query(std::string(kUserCols) + "WHERE login = ?", {login});
    if (rows.empty()) return std::nullopt;
    return userFrom(rows[0]);
}

std::optional<User> ChatStore::userById(uint64_t id)
{
    auto rows = m_store.query(std::string(kUserCols) + "WHERE id = ?", {s(id)});
    if (rows.empty()) return std::nullopt;
    return userFrom(rows[0]);
}

// Phones are stored as given, so the comparison on digits runs here and not in SQL: the loop goes
// through the users with a phone until one matches. The cost grows with the number of users. Empty
// digits find nobody.
std::optional<User> ChatStore::userByPhoneDigits(const std::string& digits)
{
    if (digits.empty()) return std::nullopt;
    for (const auto& r : m_store.query(std::string(kUserCols) + "WHERE phone <> ''")) {
        User x = userFrom(r);
        if (digitsOf(x.phone) == digits) return x;
    }
    return std::nullopt;
}

std::vector<User> ChatStore::usersNamed(const std::string& text, size_t limit)
{
    std::vector<User> out;
    // instr() finds an empty needle in any string, so without this test an empty search would
    // return the first users by id.
    if (text.empty()) return out;
    // instr() takes the text literally, where LIKE would treat % and _ in it as wildcards.
    for (const auto& r : m_store.query(std::string(kUserCols) + "WHERE instr(upper(display), upper(?1)) > 0 ORDER BY id LIMIT ?2",
                                       {text, int64_t(limit)}))
        out.push_back(userFrom(r));
    return out;
}

std::optional<User> ChatStore::checkLogin(const std::string& login, const std::string& token)
{
    auto rows = m_store.query("SELECT token_hash FROM chat_users WHERE login = ?", {login});
    // Hash even when the login is unknown, so both refusals cost the same.
    const std::string given = tokenHash(token);
    if (rows.empty()) return std::nullopt;
    const std::string stored = Store::text(rows[0][0]);
    // The size test comes first because CRYPTO_memcmp reads given.size() bytes from both buffers.
    // The comparison takes the same time wherever the hashes differ.
    if (stored.size() != given.size() || CRYPTO_memcmp(stored.data(), given.data(), given.size()) != 0)
        return std::nullopt;
    return userByLogin(login);
}

std::optional<ChatRow> ChatStore::chat(const UCP::ChatID& id)
{
    auto rows = m_store.query(std::string(kChatCols) + "WHERE first = ? AND second = ?", {s(id.first), s(id.second)});
    if (rows.empty()) return std::nullopt;
    return chatFrom(rows[0]);
}

std::optional<ChatRow> ChatStore::chatByIndex(uint32_t index)
{
    auto rows = m_store.query(std::string(kChatCols) + "WHERE idx = ?", {int64_t(index)});
    if (rows.empty()) return std::nullopt;
    return chatFrom(rows[0]);
}

// The new row gets its index from AUTOINCREMENT and empty texts from the column defaults, so it is
// read back to return them. The pair (first, second) is UNIQUE: callers look the chat up first and
// create it only when it is absent.
ChatRow ChatStore::createChat(const UCP::ChatID& id, uint64_t stamp)
{
    m_store.exec("INSERT INTO chat_chats(first, second, last_stamp) VALUES(?,?,?)",
                 {s(id.first), s(id.second), s(stamp)});
    return *chat(id);
}

// Writes last_stamp as it stands in the row, even if that is lower than the stored one, unlike
// touch(). Pass a freshly read row, or a newer stamp is overwritten. The chat's id pair is not
// changed.
void ChatStore::saveRoom(const ChatRow& row)
{
    m_store.exec("UPDATE chat_chats SET subject = ?, info = ?, text = ?, version = ?, value = ?, last_stamp = ? "
                 "WHERE idx = ?",
                 {row.subject, row.info, row.text, s(row.version), s(row.value), s(row.lastStamp), int64_t(row.index)});
}

// The condition on last_stamp lets the stamp only grow: with 50 stored, a touch with 40 changes
// nothing and one with 60 stores 60.
void ChatStore::touch(uint32_t index, uint64_t stamp)
{
    m_store.exec("UPDATE chat_chats SET last_stamp = ? WHERE idx = ? AND last_stamp < ?",
                 {s(stamp), int64_t(index), s(stamp)});
}

// The first call inserts 1, later ones hit the conflict and add 1, so the serials run 1, 2, 3 and
// continue after a restart. The value is read by a second statement, which relies on the single
// thread that uses the store.
uint64_t ChatStore::nextRoomSerial()
{
    m_store.exec("INSERT INTO chat_serials(name, value) VALUES('room', 1) "
                 "ON CONFLICT(name) DO UPDATE SET value = value + 1");
    return u(m_store.query("SELECT value FROM chat_serials WHERE name = 'room'")[0][0]);
}

std::vector<Member> ChatStore::members(uint32_t index)
{
    std::vector<Member> out;
    for (const auto& r :
         m_store.query("SELECT user_id, joined, read_stamp, hidden FROM chat_members WHERE idx = ? ORDER BY user_id",
                       {int64_t(index)}))
        out.push_back({u(r[0]), u(r[1]), u(r[2]), Store::integer(r[3]) != 0});
    return out;
}

std::optional<Member> ChatStore::member(uint32_t index, uint64_t userId)
{
    auto rows =
        m_store.query("SELECT user_id, joined, read_stamp, hidden FROM chat_members WHERE idx = ? AND user_id = ?",
                      {int64_t(index), s(userId)});
    if (rows.empty()) return std::nullopt;
    const auto& r = rows[0];
    return Member{u(r[0]), u(r[1]), u(r[2]), Store::integer(r[3]) != 0};
}

// For a user who has a row already this only makes the chat visible again: the old join stamp and
// read stamp stay, and the joined argument is ignored. Use setJoined to change the stamp of an
// existing row.
void ChatStore::addMember(uint32_t index, uint64_t userId, uint64_t joined)
{
    m_store.exec("INSERT INTO chat_members(idx, user_id, joined) VALUES(?,?,?) "
                 "ON CONFLICT(idx, user_id) DO UPDATE SET hidden = 0",
                 {int64_t(index), s(userId), s(joined)});
}

// Drops the join and read stamps with the row, so a later addMember starts again with read stamp
// 0. setHidden keeps both.
void ChatStore::removeMember(uint32_t index, uint64_t userId)
{
    m_store.exec("DELETE FROM chat_members WHERE idx = ? AND user_id = ?", {int64_t(index), s(userId)});
}

// Stores the stamp as given, with no check against the old value, so a lower stamp moves the read
// mark back.
void ChatStore::setRead(uint32_t index, uint64_t userId, uint64_t stamp)
{
    m_store.exec("UPDATE chat_members SET read_stamp = ? WHERE idx = ? AND user_id = ?",
                 {s(stamp), int64_t(index), s(userId)});
}

void ChatStore::setJoined(uint32_t index, uint64_t userId, uint64_t joined)
{
    m_store.exec("UPDATE chat_members SET joined = ? WHERE idx = ? AND user_id = ?",
                 {s(joined), int64_t(index), s(userId)});
}

void ChatStore::setHidden(uint32_t index, uint64_t userId, bool hidden)
{
    m_store.exec("UPDATE chat_members SET hidden = ? WHERE idx = ? AND user_id = ?",
                 {int64_t(hidden ? 1 : 0), int64_t(index), s(userId)});
}

// The inner join keeps only chats with a member row for the user, and hidden ones are skipped.
// Kind 0 lets both sorts through. To page, pass the last stamp of the final row as before: with
// stamps 90, 80, 70 and limit 2, the first call gives 90 and 80, and before = 80 then gives 70.
// Equal stamps are ordered by index, the newer chat first.
std::vector<ChatRow> ChatStore::chatsOf(uint64_t userId, uint64_t before, uint32_t limit, uint32_t kind)
{
    // kind 1: private chats (top four bits 0), kind 2: rooms.
    const int64_t roomFloor = s(uint64_t(1) << 60);
    std::vector<ChatRow> out;
    for (const auto& r :
         m_store.query("SELECT c.idx, c.first, c.second, c.subject, c.info, c.text, c.version, c.value, c.last_stamp "
                       "FROM chat_chats c JOIN chat_members m ON m.idx = c.idx "
                       "WHERE m.user_id = ?1 AND m.hidden = 0 AND (?2 = 0 OR c.last_stamp < ?2) "
                       "AND (?3 = 0 OR (?3 = 1 AND c.first < ?4) OR (?3 = 2 AND c.first >= ?4)) "
                       "ORDER BY c.last_stamp DESC, c.idx DESC LIMIT ?5",
                       {s(userId), s(before), int64_t(kind), roomFloor, int64_t(limit)}))
        out.push_back(chatFrom(r));
    return out;
}

Message ChatStore::messageFrom(const Store::Row& r)
{
    Message m;
    m.stamp = u(r[0]);
    m.sender = u(r[1]);
    m.peerValue = u(r[2]);
    m.stamp2 = u(r[3]);
    m.flags = static_cast<uint32_t>(Store::integer(r[4]));
    m.body = Store::text(r[5]);
    m.entries = Store::text(r[6]);
    return m;
}

// Stores the message, then raises the chat's last stamp so that chatsOf lists it as recently
// active. The chat's row must exist for the second step to have an effect.
void ChatStore::addMessage(uint32_t index, const Message& m)
{
    m_store.exec("INSERT INTO chat_messages(idx, stamp, sender, peer_value, stamp2, flags, body, entries) "
                 "VALUES(?,?,?,?,?,?,?,?)",
                 {int64_t(index), s(m.stamp), s(m.sender), s(m.peerValue), s(m.stamp2), int64_t(m.flags), m.body,
                  m.entries});
    touch(index, m.stamp);
}

// Unlike addMessage this leaves the chat's last stamp alone; a caller that wants the chat to move
// up calls touch() or saveRoom().
void ChatStore::addEvent(uint32_t index, uint64_t stamp, const std::string& packet)
{
    m_store.exec("INSERT INTO chat_events(idx, stamp, packet) VALUES(?,?,?)", {int64_t(index), s(stamp), packet});
}

// The lower bound is exclusive and the upper one inclusive: after 10 and upTo 20 skip an event at
// 10 and return one at 20. There is no limit on the number of rows.
std::vector<RoomEvent> ChatStore::events(uint32_t index, uint64_t after, uint64_t upTo)
{
    std::vector<RoomEvent> out;
    for (const auto& r : m_store.query("SELECT stamp, packet FROM chat_events WHERE idx = ?1 AND stamp > ?2 "
                                       "AND (?3 = 0 OR stamp <= ?3) ORDER BY stamp",
                                       {int64_t(index), s(after), s(upTo)}))
        out.push_back({u(r[0]), Store::text(r[1])});
    return out;
}

std::optional<Message> ChatStore::message(uint32_t index, uint64_t stamp)
{
    auto rows = m_store.query(std::string(kMsgCols) + "WHERE idx = ? AND stamp = ?", {int64_t(index), s(stamp)});
    if (rows.empty()) return std::nullopt;
    return messageFrom(rows[0]);
}

// True when a row was deleted, false when the message was not there. The chat's last stamp keeps
// its value even if this was the newest message.
bool ChatStore::removeMessage(uint32_t index, uint64_t stamp)
{
    return m_store.exec("DELETE FROM chat_messages WHERE idx = ? AND stamp = ?", {int64_t(index), s(stamp)}) > 0;
}

// The stamp in from is excluded in both directions, so the first or last stamp of one page can be
// passed on to get the next without a duplicate. Only the older direction treats 0 as no bound; in
// the newer one 0 starts at the oldest message.
std::vector<Message> ChatStore::page(uint32_t index, uint64_t from, uint32_t limit, bool newer)
{
    std::vector<Message> out;
    if (newer) {
        for (const auto& r : m_store.query(std::string(kMsgCols) + "WHERE idx = ? AND stamp > ? ORDER BY stamp LIMIT ?",
                                           {int64_t(index), s(from), int64_t(limit)}))
            out.push_back(messageFrom(r));
        return out;
    }
    // Descending order makes LIMIT keep the messages nearest to from, and inserting at the front
    // restores ascending order. With stamps 1 to 5, from 5 and limit 2, the query gives 4, 3 and
    // the result is 3, 4.
    for (const auto& r :
         m_store.query(std::string(kMsgCols) + "WHERE idx = ?1 AND (?2 = 0 OR stamp < ?2) ORDER BY stamp DESC LIMIT ?3",
                       {int64_t(index), s(from), int64_t(limit)}))
        out.insert(out.begin(), messageFrom(r));
    return out;
}

std::vector<Message> ChatStore::since(uint32_t index, uint64_t from, uint32_t limit)
{
    return page(index, from, limit, true);
}

// Looks at chats as well as messages, since createChat, touch and saveRoom can store a stamp that
// no message has.
uint64_t ChatStore::lastStamp()
{
    auto rows = m_store.query("SELECT max(m) FROM (SELECT max(stamp) AS m FROM chat_messages "
                              "UNION ALL SELECT max(last_stamp) FROM chat_chats)");
    // max() over empty tables yields one row holding NULL, not zero rows, so the null test is what
    // catches a new store.
    if (rows.empty() || std::holds_alternative<std::nullptr_t>(rows[0][0])) return 0;
    return u(rows[0][0]);
}

// One row per user and reference id: a second put replaces value and payload together.
void ChatStore::putUserData(uint64_t userId, uint32_t refId, uint64_t value, const std::string& payload)
{
    m_store.exec("INSERT INTO chat_user_data(user_id, ref_id, value, payload) VALUES(?,?,?,?) "
                 "ON CONFLICT(user_id, ref_id) DO UPDATE SET value = excluded.value, payload = excluded.payload",
                 {s(userId), int64_t(refId), s(value), payload});
}

std::vector<ChatStore::UserData> ChatStore::userData(uint64_t userId)
{
    std::vector<UserData> out;
    for (const auto& r :
         m_store.query("SELECT ref_id, value, payload FROM chat_user_data WHERE user_id = ? ORDER BY ref_id",
                       {s(userId)}))
        out.push_back({static_cast<uint32_t>(Store::integer(r[0])), u(r[1]), Store::text(r[2])});
    return out;
}

void ChatStore::putMessageUserData(uint32_t index, uint64_t stamp, uint64_t userId, const std::string& text)
{
    m_store.exec("INSERT INTO chat_message_user_data(idx, stamp, user_id, text) VALUES(?,?,?,?) "
                 "ON CONFLICT(idx, stamp, user_id) DO UPDATE SET text = excluded.text",
                 {int64_t(index), s(stamp), s(userId), text});
}

// A stored empty text and a missing row give the same result, so writing an empty text serves as
// clearing it.
std::string ChatStore::messageUserData(uint32_t index, uint64_t stamp, uint64_t userId)
{
    auto rows = m_store.query("SELECT text FROM chat_message_user_data WHERE idx = ? AND stamp = ? AND user_id = ?",
                              {int64_t(index), s(stamp), s(userId)});
    return rows.empty() ? std::string() : Store::text(rows[0][0]);
}

// A changed code updates the row in place and keeps its rowid, hence its position in reactions().
// Removing a reaction and giving it again inserts a new row, which goes to the end.
void ChatStore::setReaction(uint32_t index, uint64_t stamp, uint64_t userId, uint32_t code)
{
    if (code == 0) {
        m_store.exec("DELETE FROM chat_reactions WHERE idx = ? AND stamp = ? AND user_id = ?",
                     {int64_t(index), s(stamp), s(userId)});
        return;
    }
    m_store.exec("INSERT INTO chat_reactions(idx, stamp, user_id, code) VALUES(?,?,?,?) "
                 "ON CONFLICT(idx, stamp, user_id) DO UPDATE SET code = excluded.code",
                 {int64_t(index), s(stamp), s(userId), int64_t(code)});
}

std::vector<Reaction> ChatStore::reactions(uint32_t index, uint64_t stamp)
{
    std::vector<Reaction> out;
    // The table has a composite primary key and still its implicit rowid, which grows with each
    // insert; declaring it WITHOUT ROWID would break this query.
    for (const auto& r : m_store.query("SELECT user_id, code FROM chat_reactions WHERE idx = ? AND stamp = ? "
                                       "ORDER BY rowid",
                                       {int64_t(index), s(stamp)}))
        out.push_back({u(r[0]), static_cast<uint32_t>(Store::integer(r[1]))});
    return out;
}

// Both directions can be repeated without harm: a second grant is ignored and revoking a missing
// one deletes nothing. Membership is not checked here.
void ChatStore::setAdmin(uint32_t index, uint64_t userId, bool admin)
{
    if (admin)
        m_store.exec("INSERT OR IGNORE INTO chat_admins(idx, user_id) VALUES(?,?)", {int64_t(index), s(userId)});
    else
        m_store.exec("DELETE FROM chat_admins WHERE idx = ? AND user_id = ?", {int64_t(index), s(userId)});
}

bool ChatStore::isAdmin(uint32_t index, uint64_t userId)
{
    return !m_store.query("SELECT 1 FROM chat_admins WHERE idx = ? AND user_id = ?", {int64_t(index), s(userId)})
                .empty();
}

} // namespace DevService::Chat

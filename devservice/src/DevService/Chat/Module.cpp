/*
 * Runs the sessions of the chat server: it accepts upgraded streams, records and dispatches their
 * packets, checks logins, and sends replies and live packets. The feature objects, such as
 * messages and meetings, hold a reference to this module and use its stores, stamps and sending
 * methods. Outgoing bytes pass through sendBytes, where the silence and delay knobs apply. Knobs
 * and the packet record have a mutex each, because tests set and read them from other threads.
 * Work on stores and sessions is instead brought to the server's I/O thread, by onIo when the
 * caller needs the result and by post when it does not.
 */
#include "DevService/Chat/Module.h"

#include "DevService/Decimal.h"

#include "DevService/Chat/CallHistory.h"
#include "DevService/Chat/Conferences.h"
#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Contacts.h"
#include "DevService/Chat/Events.h"
#include "DevService/Chat/Messages.h"
#include "DevService/Chat/Meetings.h"
#include "DevService/Chat/Numbers.h"
#include "DevService/Chat/PhoneCalls.h"
#include "DevService/Chat/Presence.h"
#include "DevService/Chat/ProfileAvatar.h"
#include "DevService/Chat/ProfileNumbers.h"
#include "DevService/Chat/Profiles.h"
#include "DevService/Chat/Control.h"
#include "DevService/Chat/Pushes.h"
#include "DevService/Chat/Resolve.h"
#include "DevService/Chat/Roster.h"
#include "DevService/Chat/Search.h"
#include "DevService/Chat/ServiceApi.h"
#include "DevService/Chat/SubChannels.h"
#include "DevService/Chat/VersionedUserData.h"
#include "DevService/Chat/Wire.h"
#include "UCP/PKT/Error.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/Login.h"
#include "UCP/PKT/Ok.h"
#include "UCP/PKT/PersonalNotification.h"
#include "UCP/PKT/Ping.h"
#include "UCP/PKT/UserData.h"
#include "UCP/Key.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <set>
#include <string_view>

namespace DevService::Chat {

namespace {

// "First Last", or the one that is there.
std::string displayNameOf(const std::string& first, const std::string& last)
{
    return first + (last.empty() || first.empty() ? "" : " ") + last;
}

// Twelve random bytes as 24 lower-case hex digits. It throws when the generator fails instead of
// returning something predictable.
std::string randomToken()
{
    unsigned char b[12];
    if (RAND_bytes(b, sizeof b) != 1) throw std::runtime_error("no random bytes for a demo token");
    std::string hex;
    // Two digits and the terminating zero that snprintf writes.
    char x[3];
    for (unsigned char c : b) {
        std::snprintf(x, sizeof x, "%02x", c);
        hex += x;
    }
    return hex;
}

// Demo users of a fresh store.
struct DemoUser {
    uint64_t id;
    const char *login, *display, *first, *last, *phone, *email;
};
// The ids apply only when the login is not stored yet; createDemo keeps the id of an existing
// user.
constexpr DemoUser kDemo[] = {
    {101, "alice", "Alice Demo", "Alice", "Demo", "+15550101", "alice@example.com"},
    {102, "bob", "Bob Demo", "Bob", "Demo", "+15550102", "bob@example.com"},
    {103, "carol", "Carol Demo", "Carol", "Demo", "+15550103", "carol@example.com"},
};

} // namespace

// The feature objects get *this while the module is still being built. Their constructors may use
// only what is already initialised, as Meetings does with m_server.
Module::Module(Server& server, Settings settings)
    : m_server(server),
      m_settings(std::move(settings)),
      m_store(server.store()),
      m_accounts(server.store()),
      m_objects(server.store()),
      m_roster(std::make_unique<Roster>(*this)),
      m_resolve(std::make_unique<Resolve>(*this)),
      m_presence(std::make_unique<Presence>(*this)),
      m_events(std::make_unique<Events>(*this)),
      m_subChannels(std::make_unique<SubChannels>(*this)),
      m_profiles(std::make_unique<Profiles>(*this)),
      m_messages(std::make_unique<Messages>(*this)),
      m_search(std::make_unique<Search>(*this)),
      m_versioned(std::make_unique<VersionedUserData>(*this)),
      m_conferences(std::make_unique<Conferences>(*this)),
      m_pushes(std::make_unique<Pushes>(*this)),
      m_control(std::make_unique<Control>(*this)),
      m_contacts(std::make_unique<Contacts>(*this)),
      m_callHistory(std::make_unique<CallHistory>(*this)),
      m_phoneCalls(std::make_unique<PhoneCalls>(*this)),
      m_serviceApi(std::make_unique<ServiceApi>(*this)),
      m_meetings(std::make_unique<Meetings>(*this)),
      m_numbers(std::make_unique<Numbers>(*this))
{
    m_knobs.timeout = m_settings.connectionTimeoutSec;
    // Continues above the highest stored stamp, so new stamps stay larger even if the clock was
    // set back between runs.
    m_lastStamp = m_store.lastStamp();
    createDemo();
    // Both paths lead to the same accept. The handlers hold a plain this, so the module must live
    // as long as the server can call them.
    m_server.upgrade(m_settings.path, [this](std::shared_ptr<UpgradedStream> up) { accept(std::move(up)); });
    m_server.upgrade("/ucp", [this](std::shared_ptr<UpgradedStream> up) { accept(std::move(up)); });
}

// Defined here because the unique_ptr members need the complete feature types, which the includes
// above provide.
Module::~Module() = default;

std::shared_ptr<Module> install(Server& server, Settings settings)
{
    return std::make_shared<Module>(server, std::move(settings));
}

void Module::createDemo()
{
    for (const DemoUser& d : kDemo) {
        // A token from the settings wins; otherwise the user gets a new random one at each start.
        auto it = m_settings.demoTokens.find(d.login);
        std::string token = it != m_settings.demoTokens.end() ? it->second : randomToken();
        uint64_t id;
        // A demo user left from an earlier run keeps its id and data and only has its token
        // replaced.
        if (auto u = m_store.userByLogin(d.login)) {
            id = u->id;
            m_store.setToken(id, token);
        } else {
            id = m_store.addUser(User{d.id, d.login, d.display, d.first, d.last, d.phone, d.email}, token);
        }
        m_demo.push_back({id, d.login, token});
    }
    if (m_settings.announceDemo)
        for (const Demo& d : m_demo)
            std::cout << "devservice: chat demo user " << d.login << " (id " << d.id << "), token " << d.token
                      << " (test credential of the local stand-in)\n"
                      << std::flush;
}

uint64_t Module::addUser(const User& user, const std::string& token)
{
    return onIo([&] { return m_store.addUser(user, token); });
}

void Module::setUserProfile(uint64_t userId, const std::string& profile)
{
    onIo([&] {
        // Read, change and write back the whole record, so that the user's other extras survive.
        // It must stay in one onIo call, or a change made in between would be lost.
        UserExtras x = m_objects.userExtras(userId);
        x.profile = profile;
        m_objects.putUserExtras(userId, x);
    });
}

void Module::setUserAccess(uint64_t userId, uint64_t access)
{
    onIo([&] {
        UserExtras x = m_objects.userExtras(userId);
        x.access = access;
        m_objects.putUserExtras(userId, x);
    });
}

std::optional<User> Module::user(const std::string& login)
{
    return onIo([&] { return m_store.userByLogin(login); });
}

// The order of the arguments does not matter: 102 and 101 give the same id as 101 and 102, with
// 101 in the first half. Bits 60 to 63 of that half are cleared.
UCP::ChatID Module::privateChatId(uint64_t a, uint64_t b)
{
    uint64_t lo = std::min(a, b), hi = std::max(a, b);
    return UCP::ChatID{lo & ~(uint64_t(0xF) << 60), hi};
}

// The header is four 32-bit words in host byte order: length, flags with channel, type and request
// id. A length passed in is written unchecked, so it may disagree with the body.
std::string Module::rawPacket(uint32_t type, uint32_t flagsWord, uint32_t requestId, const std::string& body,
                              std::optional<uint32_t> length)
{
    std::string b(Wire::kHeaderSize, '\0');
    uint32_t len = length ? *length : static_cast<uint32_t>(Wire::kHeaderSize + body.size());
    std::memcpy(&b[0], &len, 4);
    std::memcpy(&b[4], &flagsWord, 4);
    std::memcpy(&b[8], &type, 4);
    std::memcpy(&b[12], &requestId, 4);
    return b + body;
}

// Seconds since 1970 in the upper 32 bits. The maximum keeps the reported time from falling behind
// a stamp already given out.
uint64_t Module::serverTime() const
{
    uint64_t now = static_cast<uint64_t>(std::time(nullptr)) << 32;
    return std::max(now, m_lastStamp);
}

// Stamps strictly rise. The first one in second 1000 is 1000 << 32 and the next in that second is
// one more; if the clock goes back, counting goes on from the last stamp. m_lastStamp has no lock,
// so call this on the I/O thread.
uint64_t Module::newStamp()
{
    uint64_t now = static_cast<uint64_t>(std::time(nullptr)) << 32;
    m_lastStamp = std::max(now, m_lastStamp + 1);
    return m_lastStamp;
}

// --- connections ---------------------------------------------------------------------------------

void Module::accept(std::shared_ptr<UpgradedStream> up)
{
    auto c = std::make_shared<Connection>(std::move(up), m_nextConn++, m_settings.maxPacket, m_settings.maxQueueBytes);
    // Registered before start, so that the session is already known when its first packet or its
    // closing is handled.
    m_sessions.add(c);
    // Until login sets the announced time-out, a silent connection is kept only this long.
    c->setIdleLimit(std::chrono::milliseconds(m_settings.loginTimeoutMs));
    c->start([this](Connection& conn, const std::string& bytes) { onPacket(conn, bytes); },
             [this](Connection& conn) { onClosed(conn); });
}

void Module::onClosed(Connection& c)
{
    // userId can differ from the signed-in user while a session acts for a persona; presence has
    // to end for the session's own user.
    c.userId = c.ownId;
    // Read before the connection is removed. A session that never logged in has no presence or
    // calls to wind up.
    const bool established = c.established;
    if (established) m_presence->onSessionEnded(c);
    // The connection may be running one of its own handlers: it leaves the registry after that.
    m_sessions.remove(c, [this](std::function<void()> fn) { m_server.post(std::move(fn)); });
    if (established) m_phoneCalls->onSessionEnded(c.ownId);
}

void Module::record(const Connection& c, const std::string& bytes)
{
    std::lock_guard lk(m_recordMutex);
    // Types from kTypeCount upwards share the last slot. Counting comes before the limit check, so
    // receivedCount and waitReceived work even when no packets are kept.
    ++m_receivedCounts[std::min<uint32_t>(Wire::type(bytes), UCP::PKT::BasePacket::kTypeCount)];
    m_recordCv.notify_all();
    // Limit 0 keeps nothing, and a packet larger than the whole limit is counted but not kept;
    // making room for it would only empty the record.
    if (m_recordLimit == 0 || bytes.size() > m_recordLimit) return;
    // The oldest packets make room. With a limit of 100 and 40 and 50 bytes kept, a new one of 30
    // drops the 40 and leaves 80.
    while (!m_received.empty() && m_recordBytes + bytes.size() > m_recordLimit) {
        m_recordBytes -= m_received.front().bytes.size();
        m_received.pop_front();
    }
    Received r;
    r.connection = c.id();
    r.userId = c.userId;
    r.type = Wire::type(bytes);
    // The word holds the flags in its low 24 bits and the channel in the top 8: 0x02000001 is flag
    // 1 on channel 2.
    r.flags = Wire::flagsWord(bytes) & 0xFFFFFF;
    r.channel = Wire::flagsWord(bytes) >> 24;
    r.requestId = Wire::requestId(bytes);
    r.bytes = bytes;
    m_recordBytes += bytes.size();
    m_received.push_back(std::move(r));
}

// Recorded before dispatch, so a packet that turns out malformed is in the record too.
void Module::onPacket(Connection& c, const std::string& bytes)
{
    record(c, bytes);
    try {
        dispatch(c, bytes);
    } catch (const std::exception& e) {
        // A malformed packet ends the session, as a client does with a server's.
        std::cerr << "devservice: chat connection " << c.id() << ": " << e.what() << ", dropped\n";
        c.abort();
    }
}

// True means the request is dealt with and must not be handled further. One knob acts per request,
// in the order silence, drop, fail, replacement: with silence and fail both at 1, the first
// request gets no answer and the second gets the error.
bool Module::requestKnobs(Connection& c, const std::string& b)
{
    std::unique_lock lk(m_knobMutex);
    if (m_knobs.silence > 0) {
        --m_knobs.silence;
        return true;
    }
    if (m_knobs.drop > 0) {
        --m_knobs.drop;
        lk.unlock();
        c.abort();
        return true;
    }
    if (m_knobs.fail > 0) {
        --m_knobs.fail;
        uint32_t code = m_knobs.failCode;
        std::string text = m_knobs.failText;
        // Unlocked before replying, because sendBytes locks the same mutex; the code and text were
        // copied for that reason.
        lk.unlock();
        replyError(c, b, code, text);
        return true;
    }
    if (m_knobs.replacement) {
        std::string r = std::move(*m_knobs.replacement);
        m_knobs.replacement.reset();
        lk.unlock();
        // The canned reply gets the id of the request it answers, at byte 12 of the header. Bytes
        // shorter than a header have no such field and go out unchanged.
        if (r.size() >= Wire::kHeaderSize) {
            uint32_t rid = Wire::requestId(b);
            std::memcpy(&r[12], &rid, 4);
        }
        sendBytes(c, std::move(r));
        return true;
    }
    return false;
}

void Module::login(Connection& c, const std::string& b)
{
    const LoginRequest r = readLogin(b);
    uint32_t timeout = 0;
    // The knob comes before the credentials, so even a valid login is refused while it counts
    // down.
    if (refusedByKnob(c, b, timeout)) return;
    auto u = m_store.checkLogin(r.login, r.token);
    std::optional<uint64_t> subscription; // set for a web API account's login
    // Accounts are tried only after the ordinary logins. Their login is the subscription id in
    // decimal, which is needed for the block check below.
    if (!u && (u = accountUser(r.login, r.token))) subscription = decimal(r.login);
    if (!u) {
        c.refused = true;
        return replyError(c, b, AuthFailed, "Invalid login or token");
    }
    // Checked after the token, so a wrong token gets the plain refusal and never the reason for a
    // block.
    if (std::string reason = subscription ? blockReason(static_cast<int64_t>(*subscription)) : std::string();
        !reason.empty()) {
        c.refused = true;
        return replyError(c, b, Blocked, reason);
    }
    // Both ids start out equal; ownId keeps the signed-in user when userId changes.
    c.userId = c.ownId = u->id;
    c.login = r.login;
    // The answer goes out before the session is marked established, which is what pingAll and the
    // clean-up in onClosed go by.
    answerLogin(c, b, *u, timeout);
    m_sessions.establish(c);
    // From now on the client keeps the session alive within the announced time-out.
    c.setIdleLimit(std::chrono::seconds(timeout));
    m_phoneCalls->onLogin(c); // the live calls' records come before the session is ready
    m_subChannels->onLogin(c);
    sendUnseenUserData(c, r);
}

// Has three outcomes: no matching account gives nothing, an account linked earlier gives its chat
// user with refreshed names, and a first login creates and links a user.
std::optional<User> Module::accountUser(const std::string& login, const std::string& token)
{
    auto account = m_accounts.byChatToken(login, token);
    if (!account) return std::nullopt;
    if (auto id = m_accounts.chatUser(account->subscriptionId)) {
        // A profile renamed since the last login is the name the session starts with.
        auto linked = m_store.userById(*id);
        // A link to a user that is no longer stored fails the login instead of creating a second
        // user.
        if (!linked) return std::nullopt;
        return withAccountNames(*linked, *account);
    }
    User u;
    // The stored login differs from the one the client types: subscription 42 signs in as 42 but
    // is stored as account:42.
    u.login = "account:" + std::to_string(account->subscriptionId);
    u.firstName = account->firstName;
    u.lastName = account->lastName;
    u.displayName = displayNameOf(u.firstName, u.lastName);
    u.phone = account->phone;
    u.email = account->email;
    // The client signs in with the subscription id as its own user id: the chat user takes that id
    // while it is free.
    if (!m_store.userById(static_cast<uint64_t>(account->subscriptionId)))
        u.id = static_cast<uint64_t>(account->subscriptionId);
    // The account signs in with its chat token only: the user's own token is never handed out.
    m_store.transaction([&] {
        // Takes the id that the store gives back, which the link and the extras below must use.
        // User, link and extras share a transaction; without the link the next login would create
        // the user again.
        u.id = m_store.addUser(u, randomToken());
        m_accounts.linkChatUser(account->subscriptionId, u.id);
        // The main persona calls from the mobile number the account signed up with.
        UserExtras x = m_objects.userExtras(u.id);
        if (!u.phone.empty()) x.profile = ProfileNumbers::withNumber(x.profile, u.phone, "Mobile");
        // The picture the account chose at sign-up is the user's.
        x.profile = ProfileAvatar::withAvatar(x.profile, account->avatarUrl);
        // Number and avatar are edits of the same profile text, the second made on the result of
        // the first, so one write stores both.
        m_objects.putUserExtras(u.id, x);
    });
    return u;
}

// Brings the chat user's names and avatar in line with the account and returns the user as it now
// is. When nothing differs it returns early, so an ordinary login causes no profile update.
User Module::withAccountNames(User user, const Account& account)
{
    UserExtras extras = m_objects.userExtras(user.id);
    const std::string profile = ProfileAvatar::withAvatar(extras.profile, account.avatarUrl);
    if (user.firstName == account.firstName && user.lastName == account.lastName && profile == extras.profile)
        return user;
    user.firstName = account.firstName;
    user.lastName = account.lastName;
    user.displayName = displayNameOf(user.firstName, user.lastName);
    extras.profile = profile;
    m_profiles->update(user, extras);
    return user;
}

void Module::followAccountNames(int64_t subscriptionId)
{
    onIo([&] {
        auto id = m_accounts.chatUser(subscriptionId);
        auto account = m_accounts.byId(subscriptionId);
        // An account that has never signed in to chat has no linked user; its first login takes
        // the current names anyway.
        if (!id || !account) return;
        if (auto user = m_store.userById(*id)) withAccountNames(*user, *account);
    });
}

Module::LoginRequest Module::readLogin(const std::string& b)
{
    LoginRequest r;
    auto p = Wire::readKV(b, UCP::PKT::Login::kFixedSize);
    for (UCP::PKT::KVCursor cur(*p); cur.hasEntry(); cur.next()) {
        switch (cur.id()) {
        case 6: cur.copyString(r.login); break;
        case 7: cur.copyString(r.token); break;
        case 42:
            // A pair holds a 32-bit key at offset 4 and a 64-bit stamp at offset 8 of the entry.
            // It is copied with memcpy because the position need not be aligned. Entry 42 of
            // another kind is skipped.
            if (cur.entryType() == UCP::PKT::KVPacket::Pair) {
                uint32_t key;
                uint64_t stamp;
                std::memcpy(&key, cur.position() + 4, 4);
                std::memcpy(&stamp, cur.position() + 8, 8);
                r.seenUserData.emplace_back(key, stamp);
            }
            break;
        default: break;
        }
    }
    return r;
}

// The time-out is filled in whether or not the login is refused. It is read once, so the value
// announced to the client and the idle limit set later are the same even if the knob changes in
// between.
bool Module::refusedByKnob(Connection& c, const std::string& b, uint32_t& timeout)
{
    std::unique_lock lk(m_knobMutex);
    timeout = m_knobs.timeout;
    if (m_knobs.refuse <= 0) return false;
    --m_knobs.refuse;
    const uint32_t code = m_knobs.refuseCode;
    const std::string text = m_knobs.refuseText;
    lk.unlock();
    c.refused = true;
    replyError(c, b, code, text);
    return true;
}

// The login is answered by two Ok packets for the same request. The first carries only the contact
// and is not final; the second repeats it, adds storage, roster type, time-out and server time,
// and ends the answer.
void Module::answerLogin(Connection& c, const std::string& b, const User& u, uint32_t timeout)
{
    const UserExtras x = m_objects.userExtras(u.id);
    UCP::PKT::Ok first(128);
    Roster::writeContact(first, u, x.profile, x.visibility);
    reply(c, b, first, false);

    UCP::PKT::Ok last(256);
    Roster::writeContact(last, u, x.profile, x.visibility);
    StorageGrant storage{m_settings.storageUrl, m_settings.storageSecond, m_settings.storageThird};
    // A grant function replaces the configured storage entirely. If the resulting base URL is
    // empty, the storage group is left out.
    if (m_storageGrant) storage = m_storageGrant(u);
    if (!storage.baseUrl.empty()) {
        last.beginGroup(84);
        last.addString(UCP::Key::Url, storage.baseUrl);
        if (!storage.containerSid.empty()) last.addString(86, storage.containerSid);
        if (!storage.bearer.empty()) last.addString(87, storage.bearer);
        last.addU32(88, m_settings.storageLifetimeSec);
        last.endGroup();
    }
    last.addU32(18, m_settings.rosterType);
    last.addU32(29, timeout);
    last.addU64(UCP::Key::TimeStamp, serverTime());
    reply(c, b, last, true);
}

void Module::sendUnseenUserData(Connection& c, const LoginRequest& r)
{
    for (const auto& [key, seen] : r.seenUserData) sendUserDataRecord(c, key, seen);
}

void Module::sendUserDataRecord(Connection& c, uint32_t key, uint64_t seen)
{
    for (const auto& d : m_store.userData(c.userId)) {
        // d.value is the record's version stamp. Only an equal stamp counts as seen: stored 9 is
        // sent to a client that names 7, and not to one that names 9.
        if (d.refId != key || d.value == seen) continue;
        UCP::PKT::UserData ud(d.refId, d.value, static_cast<uint32_t>(d.payload.size()), d.payload.data());
        send(c, ud);
    }
}

void Module::ping(Connection& c, const std::string& b)
{
    // Only a ping that asks for an answer gets one. The answer carries the Answer flag alone, so
    // two sides following this rule don't ping each other endlessly.
    if (!(Wire::u32At(b, 24) & UCP::PKT::Ping::AnswerRequested)) return;
    UCP::PKT::Ping answer;
    answer.setServerTime(serverTime());
    answer.setPingFlags(UCP::PKT::Ping::Answer);
    send(c, answer);
}

// --- sending -------------------------------------------------------------------------------------

void Module::sendBytes(Connection& c, std::string bytes, uint32_t extraMs)
{
    uint32_t delay;
    {
        std::lock_guard lk(m_knobMutex);
        // Silenced bytes are discarded, not queued, so they don't arrive once the silence ends.
        if (m_knobs.silent) return;
        delay = m_knobs.delayMs;
    }
    // The delays add up: a reply delay of 200 ms and an echo delay of 300 ms send the bytes after
    // 500 ms.
    c.send(std::move(bytes), delay + extraMs);
}

void Module::send(Connection& c, const UCP::PKT::BasePacket& p)
{
    sendBytes(c, Wire::bytesOf(p));
}

void Module::reply(Connection& c, const std::string& req, UCP::PKT::BasePacket& p, bool final, uint32_t extraMs)
{
    // Keeps the packet's own flags in the low 24 bits and takes the top 8 from the request, so a
    // request on channel 3 is answered on channel 3. Only the last packet of an answer may be
    // final.
    uint32_t word = (p.flagsWord() & 0xFFFFFF) | (Wire::flagsWord(req) & 0xFF000000u) | UCP::PKT::BasePacket::Response;
    if (final) word |= UCP::PKT::BasePacket::Final;
    p.setFlagsWord(word);
    p.setRequestId(Wire::requestId(req));
    sendBytes(c, Wire::bytesOf(p), extraMs);
}

void Module::replyOk(Connection& c, const std::string& req)
{
    UCP::PKT::Ok ok;
    reply(c, req, ok, true);
}

void Module::replyError(Connection& c, const std::string& req, uint32_t code, const std::string& text)
{
    UCP::PKT::Error e(code, text);
    reply(c, req, e, true);
}

void Module::toUsers(const std::vector<uint64_t>& users, const UCP::PKT::BasePacket& p, const Connection* except)
{
    toUsers(users, Wire::bytesOf(p), except);
}

void Module::toUsers(const std::vector<uint64_t>& users, const std::string& bytes, const Connection* except)
{
    // Sorted and stripped of duplicates, so a user listed twice gets one copy. A connection that
    // serves two of the listed users still gets one for each.
    std::vector<uint64_t> once = users;
    std::sort(once.begin(), once.end());
    once.erase(std::unique(once.begin(), once.end()), once.end());
    for (uint64_t user : once)
        m_sessions.forUser(user, [&](Connection& c) {
            // Compares the connection itself, not the user: the other sessions of the same user
            // still get the bytes.
            if (&c != except) toConnection(c, user, bytes);
        });
}

void Module::toConnection(Connection& c, uint64_t user, const std::string& bytes, uint32_t extraMs)
{
    // A session that serves the user as a persona gets it on the persona's channel.
    const uint32_t channel = c.channelOf(user).value_or(0);
    // The bytes are rewritten only when they name another channel than the one this session uses
    // for the user.
    sendBytes(c, channel == Wire::channel(bytes) ? bytes : Wire::onChannel(bytes, channel), extraMs);
}

void Module::toMembers(uint32_t chatIndex, const UCP::PKT::BasePacket& p, const Connection* except)
{
    toUsers(memberIds(chatIndex), p, except);
}

std::vector<uint64_t> Module::memberIds(uint32_t chatIndex)
{
    std::vector<uint64_t> ids;
    for (const Member& m : m_store.members(chatIndex)) ids.push_back(m.userId);
    return ids;
}

// --- knobs and record ----------------------------------------------------------------------------

void Module::setEchoDelay(uint32_t ms)
{
    std::lock_guard lk(m_knobMutex);
    m_knobs.echoDelayMs = ms;
}

void Module::failNextSends(int count, uint32_t status)
{
    std::lock_guard lk(m_knobMutex);
    m_knobs.sendFailures = count;
    m_knobs.sendFailStatus = status;
}

// An unlisted status gives an empty string, which Messages takes as no failure, so such a send
// succeeds although it uses up one count.
std::string Module::deliveryFailure(uint32_t status)
{
    switch (status) {
    case 401: return "FAILED";
    case 402: return "FORBIDDEN:rate_limit";
    case 403: return "BLOCKED:CREDITS";
    case 404: return "FORBIDDEN:not_enabled";
    case 405: return "FORBIDDEN:unapproved_recipient";
    case 406: return "FORBIDDEN:business_unregistered";
    default: return {};
    }
}

uint32_t Module::echoDelay()
{
    std::lock_guard lk(m_knobMutex);
    return m_knobs.echoDelayMs;
}

// Each call uses up one failure. Messages calls it before checking an edit's target, so a post
// refused there has spent its failure too.
std::string Module::takeSendFailure()
{
    std::lock_guard lk(m_knobMutex);
    if (m_knobs.sendFailures <= 0) return {};
    --m_knobs.sendFailures;
    return deliveryFailure(m_knobs.sendFailStatus);
}

// Applies to later logins; a running session keeps the limit it was told.
void Module::setConnectionTimeout(uint32_t seconds)
{
    std::lock_guard lk(m_knobMutex);
    m_knobs.timeout = seconds;
}

void Module::setReplyDelay(uint32_t ms)
{
    std::lock_guard lk(m_knobMutex);
    m_knobs.delayMs = ms;
}

void Module::setSilent(bool silent)
{
    std::lock_guard lk(m_knobMutex);
    m_knobs.silent = silent;
}

void Module::refuseNextLogins(int count, uint32_t code, std::string text)
{
    std::lock_guard lk(m_knobMutex);
    m_knobs.refuse = count;
    m_knobs.refuseCode = code;
    m_knobs.refuseText = std::move(text);
}

// An empty string means not blocked, which is why blockAccount treats an empty reason as lifting
// the block.
std::string Module::blockReason(int64_t subscriptionId) const
{
    std::lock_guard lk(m_knobMutex);
    auto it = m_knobs.blocked.find(subscriptionId);
    return it == m_knobs.blocked.end() ? std::string() : it->second;
}

// The reason is stored before the sessions are ended, so a client that reconnects at once is
// already refused.
void Module::blockAccount(int64_t subscriptionId, std::string reason)
{
    {
        std::lock_guard lk(m_knobMutex);
        if (reason.empty())
            m_knobs.blocked.erase(subscriptionId);
        else
            m_knobs.blocked[subscriptionId] = std::move(reason);
    }
    m_server.post([this, subscriptionId] {
        auto user = m_accounts.chatUser(subscriptionId);
        // The reason is looked up again because the block may have been lifted before this ran. An
        // account without a chat user has no sessions to end.
        if (!user || blockReason(subscriptionId).empty()) return;
        // Collected first and aborted afterwards, so that closing a session can't disturb the walk
        // through the registry.
        std::vector<Connection*> ended;
        m_sessions.forUser(*user, [&](Connection& c) { ended.push_back(&c); });
        for (Connection* c : ended) c->abort();
    });
}

void Module::silenceNext(int count)
{
    std::lock_guard lk(m_knobMutex);
    m_knobs.silence = count;
}

void Module::failNext(int count, uint32_t code, std::string text)
{
    std::lock_guard lk(m_knobMutex);
    m_knobs.fail = count;
    m_knobs.failCode = code;
    m_knobs.failText = std::move(text);
}

void Module::dropOnNext(int count)
{
    std::lock_guard lk(m_knobMutex);
    m_knobs.drop = count;
}

void Module::replaceNextReply(std::string bytes)
{
    std::lock_guard lk(m_knobMutex);
    m_knobs.replacement = std::move(bytes);
}

// Only posts the work: the connections may still be open when this returns.
void Module::dropAll()
{
    m_server.post([this] {
        for (const auto& c : m_sessions.all()) c->abort();
    });
}

// Sends the bytes as given, without the length check and the channel change of pushToUser. The
// silence and delay knobs still apply.
void Module::sendRaw(uint64_t userId, std::string bytes)
{
    m_server.post([this, userId, b = std::move(bytes)] {
        m_sessions.forUser(userId, [&](Connection& c) { sendBytes(c, b); });
    });
}

void Module::setStorageGrant(std::function<StorageGrant(const User&)> grant)
{
    // Set on the I/O thread, where answerLogin reads it without a lock.
    onIo([&] { m_storageGrant = std::move(grant); });
}

void Module::setFileRevoker(std::function<void(const std::string& sid)> revoke)
{
    onIo([&] { m_revokeFile = std::move(revoke); });
}

namespace {

// The storage SIDs a message's bytes name: the values of "sid" members (32 lower-case hex digits).
std::set<std::string> sidsIn(std::string_view bytes)
{
    std::set<std::string> out;
    // Goes on from just after each hit, so a malformed value is skipped without ending the search.
    for (size_t at = bytes.find("\"sid\""); at != std::string_view::npos; at = bytes.find("\"sid\"", at + 1)) {
        // Five characters are the quoted key itself; spaces are allowed on either side of the
        // colon.
        size_t i = at + 5;
        while (i < bytes.size() && bytes[i] == ' ') ++i;
        if (i >= bytes.size() || bytes[i] != ':') continue;
        ++i;
        while (i < bytes.size() && bytes[i] == ' ') ++i;
        // 34 is the 32 digits and their two quotes. The length is tested first, so the closing
        // quote is never read beyond the end.
        if (i + 34 > bytes.size() || bytes[i] != '"' || bytes[i + 33] != '"') continue;
        std::string sid(bytes.substr(i + 1, 32));
        if (sid.find_first_not_of("0123456789abcdef") == std::string::npos) out.insert(sid);
    }
    return out;
}

} // namespace

// Call it after the changed message is stored: the query looks through the stored messages, and
// the replaced version would still name the file and keep it.
void Module::revokeDroppedFiles(const std::string& before, const std::string& after)
{
    if (!m_revokeFile) return;
    const std::set<std::string> kept = sidsIn(after);
    for (const std::string& sid : sidsIn(before)) {
        if (kept.count(sid)) continue;
        // A forward or another message may name the same file: it stays while one does.
        if (!m_server.store()
                 .query("SELECT 1 FROM chat_messages WHERE instr(entries, ?1) > 0 OR instr(body, ?1) > 0 LIMIT 1",
                        {sid})
                 .empty())
            continue;
        m_revokeFile(sid);
    }
}

void Module::pushToUser(uint64_t userId, std::string bytes)
{
    // Checked in the caller's thread, since toConnection reads the channel from the header and may
    // rewrite it.
    if (bytes.size() < UCP::PKT::BasePacket::kHeaderSize) throw std::invalid_argument("not a whole packet");
    onIo([&] { toUsers({userId}, bytes); });
}

// Stores the record and gives its version without sending anything. A client that names an older
// version at login gets it then.
uint64_t Module::storeUserData(uint64_t userId, uint32_t key, std::string payload)
{
    return onIo([&] {
        const uint64_t version = newStamp();
        m_store.putUserData(userId, key, version, payload);
        return version;
    });
}

void Module::pushPersonalInvite(const PersonalInvite& invite)
{
    UCP::PKT::PersonalNotification p(static_cast<uint32_t>(invite.uuid.size() + invite.data.size() + 32));
    p.setValueOne(invite.recipient);
    p.setValueTwo(invite.sender);
    p.setNotificationType(1);
    p.addString(40, invite.uuid);
    p.addString(48, invite.data);
    p.addU32(47, invite.lifetimeSec);
    p.addU32(UCP::Key::Status, invite.status);
    // The recipient is named in the packet and is also the user whose sessions get it.
    pushToUser(invite.recipient, Wire::bytesOf(p));
}

// One packet with one server time goes to all established sessions; connections still logging in
// are left out.
void Module::pingAll(uint32_t pingFlags)
{
    m_server.post([this, pingFlags] {
        UCP::PKT::Ping p;
        p.setServerTime(serverTime());
        p.setPingFlags(pingFlags);
        const std::string b = Wire::bytesOf(p);
        m_sessions.forEstablished([&](Connection& c) { sendBytes(c, b); });
    });
}

// Lowering the limit drops the oldest packets until the rest fits, and 0 empties the record and
// stops keeping more. The counts are not touched.
void Module::recordPackets(size_t maxBytes)
{
    std::lock_guard lk(m_recordMutex);
    m_recordLimit = maxBytes;
    while (!m_received.empty() && m_recordBytes > m_recordLimit) {
        m_recordBytes -= m_received.front().bytes.size();
        m_received.pop_front();
    }
}

std::vector<Received> Module::received() const
{
    std::lock_guard lk(m_recordMutex);
    // A copy made under the lock, so the caller can read it while more packets arrive.
    return {m_received.begin(), m_received.end()};
}

size_t Module::receivedCount(uint32_t type) const
{
    std::lock_guard lk(m_recordMutex);
    return m_receivedCounts[std::min<uint32_t>(type, UCP::PKT::BasePacket::kTypeCount)];
}

// Waits for the total since the last clearReceived, not for packets after this call: if two have
// come already, a count of 2 returns true at once. On time-out it returns false unless the count
// has been reached by then.
bool Module::waitReceived(uint32_t type, size_t count, std::chrono::milliseconds limit) const
{
    std::unique_lock lk(m_recordMutex);
    const size_t at = std::min<uint32_t>(type, UCP::PKT::BasePacket::kTypeCount);
    return m_recordCv.wait_for(lk, limit, [&] { return m_receivedCounts[at] >= count; });
}

// Clears packets, byte total and counts together, since the trimming relies on the total matching
// the kept packets. The limit stays, so recording goes on.
void Module::clearReceived()
{
    std::lock_guard lk(m_recordMutex);
    m_received.clear();
    m_recordBytes = 0;
    m_receivedCounts.fill(0);
}

size_t Module::sessionCount(uint64_t userId) const
{
    return m_sessions.count(userId);
}

bool Module::waitSessions(uint64_t userId, size_t count, std::chrono::milliseconds limit) const
{
    return m_sessions.waitCount(userId, count, limit);
}

} // namespace DevService::Chat

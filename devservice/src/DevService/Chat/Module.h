#pragma once
// DevService::Chat::Module: the chat server on a DevService::Server. After the upgrade a session
// carries raw UCP packets both ways: login against the user store (or the web API's accounts),
// keep-alive, requests answered by id, server events to the sessions of every member of a chat,
// the client core's areas (roster, resolve, presence, service events, sub-channels, profiles,
// contacts, call history, phone calls, service API, meetings, numbers) and the chat areas (posted
// messages, search, versioned user data, conferences, pushed chat events), each in a class of its
// own. Chats, rooms, messages, user data, roster groups, events and the areas' state persist in the
// SQLite store. An upgraded connection that does not log in within the
// login limit, or a session silent for its announced time-out, is dropped. Handlers run on the
// server's I/O thread; the knobs and the record below may be called from any thread, before
// start() or while the server runs.
#include "DevService/AccountStore.h"
#include "DevService/Chat/ChatStore.h"
#include "DevService/Chat/ObjectStore.h"
#include "DevService/Chat/Sessions.h"
#include "DevService/Chat/Settings.h"
#include "DevService/Server.h"
#include "UCP/ChatID.h"
#include "UCP/ChatMessageInfo.h"
#include "UCP/PKT/BasePacket.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace UCP::PKT {
class BasePacket;
class KVPacket;
}

namespace DevService::Chat {

class Conferences;
class Control;
class CallHistory;
class Connection;
class Contacts;
class Events;
class Messages;
class Meetings;
class Numbers;
class PhoneCalls;
class Presence;
class Pushes;
class Profiles;
class Resolve;
class Roster;
class Search;
class ServiceApi;
class SubChannels;
class VersionedUserData;

// What the login's storage group gives a user: the storage base (with its real port), the user's
// container and a new Bearer string.
struct StorageGrant {
    std::string baseUrl, containerSid, bearer;
};

// A personal invite as pushed to its recipient's sessions.
struct PersonalInvite {
    uint64_t recipient = 0, sender = 0;
    std::string uuid, data;
    uint32_t lifetimeSec = 0, status = 1;
};

// One packet received from a client, as it came (kept only while the record is on).
struct Received {
    uint64_t connection = 0;
    uint64_t userId = 0; // 0 before the login
    uint32_t type = 0;
    uint32_t flags = 0; // bits 0-23 of the flags word
    uint32_t channel = 0;
    uint32_t requestId = 0;
    std::string bytes;
};

// Error codes of the Error replies.
enum ErrorCode : uint32_t {
    Blocked = 8, // the account is blocked; the text gives the reason
    BadRequest = 400,
    AuthFailed = 401,
    Forbidden = 403,
    NotFound = 404,
    NotSupported = 501,
};

class Module {
public:
    Module(Server& server, Settings settings);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    const Settings& settings() const { return m_settings; }

    // Users.
    uint64_t addUser(const User& user, const std::string& token);
    std::optional<User> user(const std::string& login);
    // The profile JSON text a user's records carry (biography, avatar, phone numbers), as the
    // user's own profile update stores it.
    void setUserProfile(uint64_t userId, const std::string& profile);
    // The account's names and picture (its main subscription's) on its chat user, pushed to whoever
    // follows the user when they changed; nothing for an account without a chat user.
    void followAccountNames(int64_t subscriptionId);
    // The access word the user's records carry (UserExtras::access).
    void setUserAccess(uint64_t userId, uint64_t access);
    struct Demo {
        uint64_t id = 0;
        std::string login, token;
    };
    const std::vector<Demo>& demoUsers() const { return m_demo; }
    // The private chat of two users: the smaller id (top four bits cleared), then the larger.
    static UCP::ChatID privateChatId(uint64_t a, uint64_t b);
    // Bytes of a packet with this header and body (the length is the real one unless given).
    static std::string rawPacket(uint32_t type, uint32_t flagsWord, uint32_t requestId, const std::string& body,
                                 std::optional<uint32_t> length = std::nullopt);

    // Knobs for tests.
    // Key 29 of the next logins: those sessions are dropped once silent this long (0: never).
    void setConnectionTimeout(uint32_t seconds);
    void setReplyDelay(uint32_t ms); // every packet to a client goes out this late
    // The sender's echo and the Ok of a posted message go out this much later (0: at once).
    void setEchoDelay(uint32_t ms);
    // The next count posted messages carry the delivery status that clients read as status (401 to
    // 406: failed, rate limit, credits, not enabled, unapproved recipient, unregistered business).
    void failNextSends(int count, uint32_t status);
    // The delivery status text of a failure status (empty for another value).
    static std::string deliveryFailure(uint32_t status);
    void refuseNextLogins(int count, uint32_t code = AuthFailed, std::string text = "Authentication refused");
    // The sessions of the web API's account end now and its logins are refused with the Error
    // Blocked whose text is reason ("fraud", "upgrade_required"); an empty reason lifts the block.
    void blockAccount(int64_t subscriptionId, std::string reason);
    void silenceNext(int count);                               // the next requests get no answer
    void failNext(int count, uint32_t code, std::string text); // the next requests get this Error
    void dropOnNext(int count);                                // the next requests drop their connection instead
    // The next request is answered by these bytes; when they hold a header its request id is set.
    void replaceNextReply(std::string bytes);
    void dropAll();                                   // every session ends now
    void sendRaw(uint64_t userId, std::string bytes); // to every established session of the user
    void pingAll(uint32_t pingFlags = 1);             // a server Ping to every established session
    void setSilent(bool silent);                      // while set, nothing at all goes to clients
    // To the recipient's sessions (on the channel where each serves it).
    void pushPersonalInvite(const PersonalInvite& invite);
    // Bytes of a whole packet to the user's sessions, on the channel where each serves the user.
    void pushToUser(uint64_t userId, std::string bytes);
    // Stores a user-data record under a new version without telling the user's sessions (as a
    // save by a session since gone); gives the version.
    uint64_t storeUserData(uint64_t userId, uint32_t key, std::string payload);

    // The areas of the client core, with their knobs (Roster.h, Resolve.h, Presence.h, Events.h,
    // SubChannels.h, Profiles.h).
    Roster& roster() { return *m_roster; }
    Resolve& resolver() { return *m_resolve; }
    Presence& presence() { return *m_presence; }
    Events& events() { return *m_events; }
    SubChannels& subChannels() { return *m_subChannels; }
    Profiles& profiles() { return *m_profiles; }
    // Test calls that push chat events (Pushes.h) and the conference subscriptions (Conferences.h).
    Pushes& pushes() { return *m_pushes; }
    // Test calls acting as the service or another user (Control.h).
    Control& control() { return *m_control; }
    Conferences& conferences() { return *m_conferences; }
    // The login's storage group comes from grant (a user's own container and Bearer) instead of
    // the fixed settings; an empty function restores those.
    void setStorageGrant(std::function<StorageGrant(const User&)> grant);
    // Told the storage SIDs ("sid" values of attachment metadata) that an edit or deletion took out
    // of a message while no other stored message names them: their files are to be revoked.
    void setFileRevoker(std::function<void(const std::string& sid)> revoke);
    // Contacts, call history, phone calls, service API, meetings, numbers (their headers).
    Contacts& contacts() { return *m_contacts; }
    CallHistory& callHistory() { return *m_callHistory; }
    PhoneCalls& phoneCalls() { return *m_phoneCalls; }
    ServiceApi& serviceApi() { return *m_serviceApi; }
    Meetings& meetings() { return *m_meetings; }
    Numbers& numbers() { return *m_numbers; }

    // Received packets are counted by type always; their bytes are kept only while the record is
    // on (off by default), the oldest dropped once they pass maxBytes in all. 0 turns it off.
    void recordPackets(size_t maxBytes);
    std::vector<Received> received() const;
    // Types past the last known one are counted together, under any of them.
    size_t receivedCount(uint32_t type) const;
    bool waitReceived(uint32_t type, size_t count, std::chrono::milliseconds limit) const;
    void clearReceived();
    size_t sessionCount(uint64_t userId) const; // established sessions of the user
    bool waitSessions(uint64_t userId, size_t count, std::chrono::milliseconds limit) const;

    // What a client may send: the smallest length (libucp's) and the handler (Dispatch.cpp, the
    // one place a type is added); a type without a handler is taken and, as a request, refused as
    // not supported.
    struct PacketRoute {
        uint32_t minLength = 0;
        void (Module::*handle)(Connection&, const std::string&) = nullptr;
    };
    static const PacketRoute* routeOf(uint32_t type);
    // What a login packet asks (a packet of the Login route's length at least, as dispatched).
    struct LoginRequest {
        std::string login, token;
        std::vector<std::pair<uint32_t, uint64_t>> seenUserData; // reference id → value the client holds
    };
    static LoginRequest readLogin(const std::string& bytes);

private:
    friend class CallHistory;
    friend class Conferences;
    friend class Control;
    friend class Contacts;
    friend class Events;
    friend class Meetings;
    friend class Messages;
    friend class Numbers;
    friend class PhoneCalls;
    friend class Presence;
    friend class Profiles;
    friend class Pushes;
    friend class ReplyKnobs;
    friend class Resolve;
    friend class Roster;
    friend class Search;
    friend class ServiceApi;
    friend class SubChannels;
    friend class VersionedUserData;

    template <class F>
    auto onIo(F&& fn) -> decltype(fn())
    {
        return m_server.call(std::forward<F>(fn));
    }

    void accept(std::shared_ptr<UpgradedStream> up);
    void onPacket(Connection& c, const std::string& bytes);
    void onClosed(Connection& c);
    void record(const Connection& c, const std::string& bytes);
    void createDemo();
    void dispatch(Connection& c, const std::string& bytes);
    // Runs the handler of a request on a further channel as that channel's persona.
    void dispatchOnChannel(Connection& c, const std::string& bytes,
                           void (Module::*handle)(Connection&, const std::string&));
    void ping(Connection& c, const std::string& bytes);
    // Applies the request knobs; true when the request is taken care of.
    bool requestKnobs(Connection& c, const std::string& bytes);


    // The login, in its steps: read the request, apply the refusal knob, check the credentials,
    // answer, establish the session, send the user data the client has not seen.
    void login(Connection& c, const std::string& bytes);
    // The refusal knob; true when it refused this login. Gives the time-out to announce.
    bool refusedByKnob(Connection& c, const std::string& bytes, uint32_t& timeout);
    std::string blockReason(int64_t subscriptionId) const; // empty: not blocked
    void answerLogin(Connection& c, const std::string& bytes, const User& u, uint32_t timeout);
    void sendUnseenUserData(Connection& c, const LoginRequest& r);
    // The user's stored record of key as a UserData packet, when its version is not seen.
    void sendUserDataRecord(Connection& c, uint32_t key, uint64_t seen);
    // The chat user of the web API's account when login is its subscription id and token the
    // session's chat token (the user is created on the account's first login).
    std::optional<User> accountUser(const std::string& login, const std::string& token);
    // user with account's names and picture; told to the followers when they changed.
    User withAccountNames(User user, const Account& account);

    // Requests and client events (Requests.cpp, Rooms.cpp). bytes is the whole packet, its length
    // checked against the type's fixed part.
    void lookup(Connection& c, const std::string& bytes);
    void objectInfo(Connection& c, const std::string& bytes);
    void history(Connection& c, const std::string& bytes);
    void chatLoad(Connection& c, const std::string& bytes);
    void chatMessage(Connection& c, const std::string& bytes);
    void notify(Connection& c, const std::string& bytes);
    // A "msg_emoji" notification text: the sender's reaction to a message of the chat is kept.
    void keepReaction(const ChatRow& chat, uint64_t sender, const std::string& text);
    void confInvite(Connection& c, const std::string& bytes);
    void readStatus(Connection& c, const std::string& bytes);
    void userData(Connection& c, const std::string& bytes);
    void messageUserData(Connection& c, const std::string& bytes);
    void roomLaunch(Connection& c, const std::string& bytes);
    void roomJoin(Connection& c, const std::string& bytes);
    void roomKick(Connection& c, const std::string& bytes);
    void roomLeave(Connection& c, const std::string& bytes);
    void roomRemove(Connection& c, const std::string& bytes, bool leave);
    void roomUpdate(Connection& c, const std::string& bytes);
    void shareHistory(Connection& c, const std::string& bytes);
    void clientStatus(Connection& c, const std::string& bytes);
    void resolveRequest(Connection& c, const std::string& bytes);
    void eventRequest(Connection& c, const std::string& bytes);
    void confSubscription(Connection& c, const std::string& bytes);
    void contactCmd(Connection& c, const std::string& bytes);
    void callMessage(Connection& c, const std::string& bytes);
    void phoneCall(Connection& c, const std::string& bytes);
    void apiRequest(Connection& c, const std::string& bytes);
    void meetingPacket(Connection& c, const std::string& bytes);
    void pnmPacket(Connection& c, const std::string& bytes);

    // The chat of a request when the caller is a member; a private chat of two existing users is
    // created on first use. Answers the request with an Error (when it has an id) otherwise.
    std::optional<ChatRow> memberChat(Connection& c, const std::string& req, const UCP::ChatID& id);
    // Why the private chat id can't be made: nullptr when it is the canonical id of two different
    // users who both exist (user 0, the assistant, needs no account); otherwise the refusal.
    const char* privateChatRefusal(const UCP::ChatID& id);
    static constexpr const char* kNotPrivateId = "not a private chat id";
    static constexpr const char* kNoSuchUser = "no such user";
    // Makes the private chat id (checked by privateChatRefusal) with its users as members.
    ChatRow createPrivateChat(const UCP::ChatID& id);
    // Makes a room of these users (the first its starter and admin) and sends its state to them.
    ChatRow startRoom(const std::vector<uint64_t>& users, const std::string& subject, const std::string& text);
    void sendRoomState(const std::vector<uint64_t>& users, const ChatRow& room);
    // Adds who (an existing user, not yet a member) to the room as actor's doing: the members hear
    // of the join, who gets the room's state. The join's time stamp.
    uint64_t addToRoom(ChatRow& room, uint64_t who, uint64_t actor, uint64_t phoneFlag = 0);
    std::vector<uint64_t> memberIds(uint32_t chatIndex);
    // A stored message as a ChatMessage; for a reader, with the reader's own user data (entry 17).
    std::string messageBytes(const ChatRow& chat, const Message& m, uint32_t extraFlags, uint64_t reader = 0);
    // The record messageBytes sends (read once for packets that differ in their flags only).
    UCP::ChatMessageInfo messageInfo(const ChatRow& chat, const Message& m, uint64_t reader = 0);
    std::string messageBytes(const ChatRow& chat, const UCP::ChatMessageInfo& info, uint32_t extraFlags);

    // Sending.
    void send(Connection& c, const UCP::PKT::BasePacket& p);
    // extraMs: on top of the reply delay.
    void sendBytes(Connection& c, std::string bytes, uint32_t extraMs = 0);
    // p as the response to the request whose header is req.
    void reply(Connection& c, const std::string& req, UCP::PKT::BasePacket& p, bool final = true, uint32_t extraMs = 0);
    // The echo delay, and the delivery status of the post now made when a failure is due.
    uint32_t echoDelay();
    std::string takeSendFailure();
    void replyOk(Connection& c, const std::string& req);
    void replyError(Connection& c, const std::string& req, uint32_t code, const std::string& text);
    // To every established session of the users (except the one given).
    void toUsers(const std::vector<uint64_t>& users, const UCP::PKT::BasePacket& p, const Connection* except = nullptr);
    void toUsers(const std::vector<uint64_t>& users, const std::string& bytes, const Connection* except = nullptr);
    void toMembers(uint32_t chatIndex, const UCP::PKT::BasePacket& p, const Connection* except = nullptr);
    // To one session, on the channel where it serves user.
    void toConnection(Connection& c, uint64_t user, const std::string& bytes, uint32_t extraMs = 0);

    // Time stamps: seconds in the high half, a counter in the low half; increasing.
    uint64_t newStamp();
    uint64_t serverTime() const;

    // On the I/O thread, after a message was replaced: revokes the SIDs before named that after
    // does not and no stored message does.
    void revokeDroppedFiles(const std::string& before, const std::string& after);

    Server& m_server;
    Settings m_settings;
    ChatStore m_store;
    std::vector<Demo> m_demo;
    Sessions m_sessions;
    AccountStore m_accounts;
    ObjectStore m_objects;
    std::unique_ptr<Roster> m_roster;
    std::unique_ptr<Resolve> m_resolve;
    std::unique_ptr<Presence> m_presence;
    std::unique_ptr<Events> m_events;
    std::unique_ptr<SubChannels> m_subChannels;
    std::unique_ptr<Profiles> m_profiles;
    std::unique_ptr<Messages> m_messages;
    std::unique_ptr<Search> m_search;
    std::unique_ptr<VersionedUserData> m_versioned;
    std::unique_ptr<Conferences> m_conferences;
    std::unique_ptr<Pushes> m_pushes;
    std::unique_ptr<Control> m_control;
    std::function<StorageGrant(const User&)> m_storageGrant;
    std::function<void(const std::string&)> m_revokeFile;
    std::unique_ptr<Contacts> m_contacts;
    std::unique_ptr<CallHistory> m_callHistory;
    std::unique_ptr<PhoneCalls> m_phoneCalls;
    std::unique_ptr<ServiceApi> m_serviceApi;
    std::unique_ptr<Meetings> m_meetings;
    std::unique_ptr<Numbers> m_numbers;
    uint64_t m_nextConn = 1;
    uint64_t m_lastStamp = 0;
    // The running conference call of a chat (by chat index), as its invitations name it.
    std::map<uint32_t, uint64_t> m_chatCalls;
    uint64_t m_lastChatCall = 0;

    struct Knobs {
        uint32_t timeout = 0;
        uint32_t delayMs = 0;
        uint32_t echoDelayMs = 0;
        int sendFailures = 0;
        uint32_t sendFailStatus = 0;
        bool silent = false;
        int refuse = 0;
        uint32_t refuseCode = 0;
        std::string refuseText;
        int silence = 0;
        int fail = 0;
        uint32_t failCode = 0;
        std::string failText;
        int drop = 0;
        std::optional<std::string> replacement;
        std::map<int64_t, std::string> blocked; // subscription → reason
    };
    mutable std::mutex m_knobMutex;
    Knobs m_knobs;

    mutable std::mutex m_recordMutex;
    mutable std::condition_variable m_recordCv;
    std::array<size_t, UCP::PKT::BasePacket::kTypeCount + 1> m_receivedCounts{};
    std::deque<Received> m_received;
    size_t m_recordBytes = 0; // bytes of the packets in m_received
    size_t m_recordLimit = 0; // 0: the record is off
};

// Installs the chat server on server under settings.path (call before server.start()). Keep the
// module until the server has stopped.
std::shared_ptr<Module> install(Server& server, Settings settings = {});

} // namespace DevService::Chat

#pragma once
// ZAZ::UI::Resolver: the network-side registry and scheduler of one persona. Keeps the persona's
// user, guest and chat infos and resolves the incomplete ones with one request at a time (three
// attempts 1500 ms apart); runs tasks in arrival order, each once its objects are resolved; holds
// tasks back while the persona is locked; drives the persona's connection steps.
// Owned by the NetClient, which calls detach() before releasing it. Thread: the network loop.
#include "RefObj.h"
#include "ZAZ/ChatID.h"
#include "ZAZ/UI/Session/EventsManager.h"
#include "ZAZ/UI/Session/LoopClock.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ZAZ {
class BaseChatImpl;
class BaseRequest;
} // namespace ZAZ

namespace ZAZ::UI {

class AChatInfo;
class AClient2;
class AGuestInfo;
class ANetUserInfo;
class APIRequest;
class ContactInfo;
class NetClient;
class NetPCM;
class ResolvTask;
class ResolverDbg;
struct UserEntry;

class Resolver : public RefObj {
public:
    using Ptr = RefObj::Ptr<Resolver>;
    enum Flag : uint32_t {
        RequestPending = 0x1,
        Locked = 0x2,
        RosterReceived = 0x4,
        SubChannelReady = 0x8,
        SessionReady = 0x10,
        RosterAfterUnlock = 0x20,
    };
    struct RosterGroup {
        uint64_t owner = 0;
        RefObj::Ptr<ContactInfo> info;
    };
    static constexpr uint32_t kNoChannel = 0xFFFFFFFF;

    explicit Resolver(NetClient* netClient);
    ~Resolver() override;

    // --- Slots (DefaultResolver implements all but detach)
    virtual ANetUserInfo* createUserInfo(uint64_t uid, const UserEntry* entry) = 0;
    virtual AGuestInfo* createGuestInfo(AChatInfo* chat, uint64_t guestId) = 0;
    virtual AChatInfo* createChatInfo(const ZAZ::UserChatID& chat) = 0;
    virtual bool sendResolveRequest() = 0;
    virtual void cancelResolveRequest() = 0;
    virtual void detach();
    virtual bool updateUserInfo(uint64_t uid, const UserEntry& entry, bool logAsFault, bool force) = 0;

    // --- Tasks (each takes over the caller's reference)
    void addTask(ResolvTask* task);
    void runTask(ResolvTask* task);
    void runTasks();

    // --- Objects
    ANetUserInfo* needUserInfo(uint64_t uid);
    ANetUserInfo* findUserInfo(uint64_t uid) const;
    AChatInfo* needChatInfo(const ZAZ::UserChatID& chat, uint64_t activity = 0, bool onDemand = false);
    AChatInfo* findChatInfo(const ZAZ::UserChatID& chat);
    // The session's open chat object of that key, or null.
    RefObj::Ptr<ZAZ::BaseChatImpl> sessionChat(const ZAZ::UserChatID& chat) const;
    AGuestInfo* needGuestInfo(const ZAZ::UserChatID& chat, uint64_t guestId);
    void removeGuestInfo(AGuestInfo* guest);
    void invalidateChat(AChatInfo* chat);
    void checkReResolve(AChatInfo* chat);

    // --- Persona steps
    void initPersona(uint64_t owner, uint32_t channel);
    void prepareRosterSync();
    void onClientConnected(uint32_t channel);
    void requestRoster();
    void onRosterReceived();
    void onSubChannelReady(const std::string& name);
    void onSessionReady();
    void unlock();
    void reset();
    void onEvents(uint64_t flushStamp);
    void setGroupInfo(uint64_t groupId, const uint64_t* owner, const ContactInfo* info);
    void removeGroup(uint64_t groupId);
    void queueRequest(APIRequest* request);
    void cancelRequest(APIRequest* request);
    bool isActive() const;
    void syncClient2();

    // --- Resolve request results
    void onResolveCompleted();
    void onResolveFailed(uint32_t code, const std::string& text);

    // --- Debug output (lines end with CR LF)
    void dump(std::string& out) const;
    void dumpSummary(std::string& out) const;
    void dumpUser(std::string& out, uint64_t uid) const;
    void dumpGroup(std::string& out, uint64_t groupId) const;

    // --- Accessors
    NetClient* netClient() const noexcept { return m_netClient; }
    uint64_t ownerId() const noexcept { return m_owner; }
    uint32_t channel() const noexcept { return m_channel; }
    void setChannel(uint32_t channel) noexcept { m_channel = channel; }
    uint32_t flags() const noexcept { return m_flags; }
    bool isLocked() const noexcept { return (m_flags & Locked) != 0; }
    bool hasRoster() const noexcept { return (m_flags & RosterReceived) != 0; }
    // Entry 0 of its network client (a released sub-channel also reports channel 0).
    bool isMain() const noexcept;
    EventsManager& events() noexcept { return m_events; }
    // What the debug console sees of this resolver.
    ResolverDbg& dbg();
    NetPCM& pcm() const noexcept { return *m_pcm; }
    const std::map<uint64_t, RosterGroup>& rosterGroups() const noexcept { return m_groups; }
    size_t activeCount() const noexcept { return m_active.size(); }
    size_t queuedCount() const noexcept { return m_queued.size(); }
    size_t unresolvedUserCount() const noexcept { return m_unresolvedUsers.size(); }
    size_t unresolvedChatCount() const noexcept { return m_unresolvedChats.size(); }
    size_t unresolvedGuestCount() const noexcept { return m_unresolvedGuests.size(); }
    size_t userCount() const noexcept { return m_users.size(); }
    size_t chatCount() const noexcept { return m_chats.size(); }
    uint32_t retryCount() const noexcept { return m_retryCount; }
    std::vector<uint64_t> unresolvedUserIds() const;
    std::vector<AChatInfo*> unresolvedChats() const;
    std::vector<AChatInfo*> chats() const;

    // Attempts before giving up and the delay between them.
    uint32_t attempts = 3;
    uint32_t retryDelayMs = 1500;

protected:
    ANetUserInfo* addUserInfo(uint64_t uid);
    void resolveObjects();
    void onRetryTimer();
    void postRunTasks();
    void reportError(uint32_t code, const std::string& text);
    void abortTasks();
    // Empties the roster-group list of every user info.
    void clearRosterGroups();
    void sendQueuedRequest(APIRequest* request);
    Resolver* mainResolver() const;
    // Posts step to the second client number's UI queue; it runs only while the NetClient still
    // serves that client.
    void postToClient2(uint32_t number, std::function<void(AClient2&)> step);
    // The roster groups go to the users list of the second client's persona for this owner, then
    // every resolved user info gets its update step.
    void replayRoster(uint32_t number);

    NetClient* m_netClient;
    std::deque<RefObj::Ptr<ResolvTask>> m_active;
    std::vector<ANetUserInfo*> m_unresolvedUsers;
    std::vector<AGuestInfo*> m_unresolvedGuests;
    std::vector<AChatInfo*> m_unresolvedChats;
    RefObj::Ptr<ANetUserInfo> m_ownInfo;
    std::map<uint64_t, RefObj::Ptr<ANetUserInfo>> m_users;
    std::map<ZAZ::UserChatID, RefObj::Ptr<AChatInfo>> m_chats;
    std::deque<RefObj::Ptr<ResolvTask>> m_queued;
    std::map<uint64_t, RosterGroup> m_groups;
    uint64_t m_owner = 0;
    uint32_t m_channel = kNoChannel;
    uint32_t m_flags = Locked;
    std::unique_ptr<NetPCM> m_pcm;
    EventsManager m_events;
    uint32_t m_retryCount = 0;
    LoopClock::Wait::Ptr m_retryWait;
    std::string m_subChannelName;
    std::vector<RefObj::Ptr<APIRequest>> m_requests;
    std::unique_ptr<ResolverDbg> m_dbg;
};

} // namespace ZAZ::UI

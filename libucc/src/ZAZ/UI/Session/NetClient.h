#pragma once
// ZAZ::UI::NetClient: the network-side half of the client model. Owns the session with its
// listener, one resolver per persona channel, the favourites, token and user-priority managers, and
// bridges the loop and the UI threads: callables cross to the UI only through the clients' post
// operations and back only by being posted to the loop, each holding a reference on this object.
// Thread: io_* on the loop passed in; ui_* on the main client's UI thread; the rest as noted.
#include "RefObj.h"
#include "Utils/Random.h"
#include "ZAZ/ChatID.h"
#include "ZAZ/ClientConnectInfo.h"
#include "ZAZ/ConnectionState.h"
#include "ZAZ/EventRecords.h"
#include "ZAZ/UI/Session/LoopClock.h"
#include "ZAZ/UI/Session/TaskThreads.h"

#include <atomic>
#include <barrier>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ASIO {
class EventLoop;
}

namespace ZAZ {
class Client;
class Error;
} // namespace ZAZ

namespace ZAZ::UI {

class AChat;
class AClient;
class AClient2;
class AcessTokenManager;
class AContactsList;
class ANLCache;
class APhoneCallManager;
class APhoneNumberManager;
class ASearchRequest;
class AttachmentDownloader;
class AttachmentUploader;
class AUsersList;
class BasePersona;
class CntUserPriorityManager;
class FavoritesMgr;
class PhoneCallPlugin;
class RequestTrackersMap;
class NetClientDbg;
class Resolver;

class NetClient : public RefObj {
public:
    // Option bits: resolve the users chats name; no roster-sync preparation after login; the
    // private chat with user 0 of each persona is its assistant chat.
    static constexpr uint32_t kResolveUsers = 1;
    static constexpr uint32_t kNoRosterSync = 2;
    static constexpr uint32_t kAssistantChat = 4;

    using Ptr = RefObj::Ptr<NetClient>;
    using Callable = std::function<void()>;
    using Barrier = std::barrier<>;
    // Option bits of the creator.
    enum Option : uint32_t { ResolveUsers = 0x1, RequestRoster = 0x2 };
    // Bit of the connect settings' login value: the main client shows the roster's members as contacts.
    static constexpr uint32_t kRosterInContacts = 0x8;
    static constexpr uint32_t kNoChannel = 0xFFFFFFFF;

    // UI thread. A null clock takes the loop's system clock.
    NetClient(ASIO::EventLoop& loop, AClient* client, uint32_t flags, LoopClock::Ptr clock = {});
    ~NetClient() override;

    // --- Life cycle and set-up (UI thread unless noted)
    void setUserId(uint64_t uid);
    void setPhoneCallManager(APhoneCallManager* manager);
    void setPhoneCallPlugin(PhoneCallPlugin* plugin);
    void connect(const ZAZ::ClientConnectInfo& settings);
    // Loop: installs the second client, meets the caller at the barrier, replays the personas.
    void setClient2(AClient2* client2, Barrier* barrier);
    // Loop: forgets client2 when it is still the installed second client.
    void dropClient2(AClient2* client2);
    // Waits for the file tasks, then returns when the loop has finished io_close; twice is harmless.
    void uiClose();

    // The one-shot record of postToUI2: on the UI side it runs its callable only while that side
    // is still there (channel 0: the main client; other: the second client serving the channel),
    // logs what the callable throws, then gives up its reference on the client and the callable.
    class SafeCall {
    public:
        SafeCall(NetClient* client, uint32_t channel, Callable fn);
        void operator()();

    private:
        Ptr m_client;
        Callable m_fn;
        uint32_t m_channel;
    };

    // --- Posting between the threads (any thread)
    void postToUI(uint32_t target, Callable fn);
    // Posts fn as a SafeCall through postToUISync of the main client (channel 0) or the second client.
    void postToUI2(uint32_t channel, Callable fn);
    // Posts fn to the loop with a reference on this client.
    void postToIO(Callable fn);
    void io_ioStarted();
    void io_ioFinished();
    void io_postError(RefObj::Ptr<ZAZ::Error> error);
    void requestResolveChat(const ZAZ::UserChatID& chat, bool flag);
    void requestResolveUser(uint64_t persona, uint64_t user);
    // A persona's own user takes the names its profile was saved with: the service's pushes of
    // the own user carry no names.
    void renamePersonaUser(uint64_t persona, std::string first, std::string last);
    void syncClient2State(uint32_t state);

    // --- Chat-call operations of the chat calls (manager's thread): each hops through the loop
    // to the UI thread, where it acts on the chat while the client exists.
    void acceptChatCall(const ZAZ::UserChatID& chat, bool transfer);
    void hungupChatCall(const ZAZ::UserChatID& chat);
    // Joins the chat's call, or asks the chat to start one; a failure reports startChatCallFailed.
    void startChatCall(uint32_t number, const ZAZ::UserChatID& chat);
    // Tells the main persona's phone-call receiver that the start of call number failed.
    void startChatCallFailed(uint32_t number);

    // --- Network-side handlers (loop)
    void io_onStateChanged(uint32_t state);
    void io_onServerTime(uint64_t stamp, uint64_t localMs);
    Resolver* createResolver(uint64_t uid, uint32_t channel);
    void io_onPersonaReady(uint64_t uid);
    void io_resolveChat(const ZAZ::UserChatID& chat, bool flag);
    void io_resolveUser(uint64_t persona, uint64_t user);
    void io_renamePersonaUser(uint64_t persona, const std::string& first, const std::string& last);
    void setActiveChat(const ZAZ::UserChatID& chat);
    void io_dropChat(const ZAZ::UserChatID& chat);
    void io_onChatDropped(const ZAZ::UserChatID& chat);
    void forceTokenRefresh();
    void io_replaceTokens(const std::string& accessToken, const std::string& refreshToken, uint32_t expiresIn);
    uint32_t io_serverTime();

    // --- UI-side handlers
    void ui_onStateChanged(uint32_t state);
    void ui_onError(RefObj::Ptr<ZAZ::Error> error);
    void ui_onServerTime(uint64_t stamp, uint64_t localMs);
    void ui_onPhoneNumberLookupResponse(const ZAZ::PhoneNumberLookupResponse& response);
    void trackIO(bool started);

    // --- Finders and accessors (client 0 the main client, other the second client)
    Resolver* findResolver(uint32_t channel);
    Resolver* needResolver(uint64_t uid);
    Resolver* mainResolver() const;
    std::vector<Resolver*> resolverList() const;
    BasePersona* findPersona(uint32_t client, uint64_t uid);
    AContactsList* findContactsList(uint32_t client, uint64_t uid);
    AUsersList* findUsersList(uint32_t client, uint64_t uid);
    ANLCache* nlCache(uint32_t client);
    APhoneNumberManager* phoneNumberManager(uint32_t client);
    bool hasClient(uint32_t channel) const;
    bool isReady(uint32_t client) const;
    bool isClientReady() const;
    bool isRosterInContacts(uint32_t client) const;
    uint64_t channelUid(uint32_t channel) const;
    uint32_t serverTime();
    void newUUID(std::string& out);
    void dump(std::string& out) const;
    RequestTrackersMap& requestTrackers();
    // Threads for blocking file work (local copies); uiClose waits for them and refuses more.
    TaskThreads& fileTasks() noexcept { return m_fileTasks; }
    // The second client and whether its id equals channel; none once the main client is gone.
    std::pair<AClient2*, bool> findClient2(uint32_t channel) const;

    // --- Forwards to the UI client (UI thread, while the client exists)
    void addUploader(AttachmentUploader* uploader);
    void renameUploader(uint64_t newId, uint64_t oldId);
    void removeUploader(AttachmentUploader* uploader);
    void notifyUploadProgress(AttachmentUploader* uploader, uint32_t progress);
    void notifyUploadFailed(AttachmentUploader* uploader, uint32_t stage, int32_t code, const std::string& text);
    void notifyDownloadProgress(AttachmentDownloader* downloader, uint32_t progress);
    void notifyDownloadFailed(AttachmentDownloader* downloader, uint32_t stage, int32_t code, const std::string& text);
    void notifyDownloadFinished(AttachmentDownloader* downloader);
    void removeDownloader(AttachmentDownloader* downloader, uint64_t messageId, int32_t kind);
    void ui_addSearchRequest(ASearchRequest* request);
    void ui_delSearchRequest(ASearchRequest* request);

    // --- Plain accessors
    ASIO::EventLoop& loop() const noexcept { return m_loop; }
    LoopClock& clock() const noexcept { return *m_clock; }
    ZAZ::Client* session() const noexcept { return m_session.get(); }
    AClient* client() const noexcept { return m_client.load(std::memory_order_acquire); }
    AClient2* client2() const noexcept { return m_client2.load(std::memory_order_acquire); }
    bool isAlive() const noexcept { return client() != nullptr; }
    bool ready() const noexcept { return m_ready.load(std::memory_order_acquire); }
    bool isConnected() const noexcept { return m_connected.load(std::memory_order_acquire); }
    uint64_t ownUid() const noexcept { return m_ownUid.load(std::memory_order_acquire); }
    bool isTokenLogin() const noexcept { return m_tokenLogin.load(std::memory_order_acquire); }
    uint32_t flags() const noexcept { return m_flags; }
    uint32_t seq() const noexcept { return m_seq; }
    const std::string& instanceId() const noexcept { return m_instanceId; }
    // The generator of newUUID's random part (UI thread).
    Utils::Random& random() noexcept { return m_random; }
    const ZAZ::UserChatID& activeChat() const noexcept { return m_activeChat; }
    FavoritesMgr* favorites() const noexcept { return m_favorites; }
    AcessTokenManager* tokenManager() const noexcept { return m_tokenManager.get(); }
    CntUserPriorityManager* priorityManager() const noexcept { return m_priority.get(); }
    PhoneCallPlugin* phoneCallPlugin() const noexcept { return m_plugin; }
    // True on the loop's thread once the loop has run a step of this client.
    bool onLoopThread() const noexcept;

    // A version-4 UUID in lower-case hex, 8-4-4-4-12; throws when the system generator fails.
    static std::string makeInstanceId();

private:
    void io_close();
    void unregisterDebug();
    BasePersona* personaOf(uint32_t clientNo, uint64_t uid, const char* what);
    void io_setConnectionInfo(const ZAZ::ClientConnectInfo& settings);
    void io_setPhoneCallManager(APhoneCallManager* manager);
    void postStateToUI(uint32_t state);
    // Runs step on the UI thread after a hop through the loop, while the client exists.
    void postChatCallStep(Callable step);
    void ui_acceptChatCall(const ZAZ::UserChatID& chat, bool transfer);
    void ui_hungupChatCall(const ZAZ::UserChatID& chat);
    void ui_startChatCall(uint32_t number, const ZAZ::UserChatID& chat);
    // Tells the plug-in that the chat's call record changed, when both exist.
    void ui_reportChatCall(AChat* chat);
    uint32_t serverTimeFrom(uint32_t pingServer, uint32_t pingLocal);

    const uint32_t m_seq;
    const uint32_t m_flags;
    FavoritesMgr* m_favorites = nullptr;
    Barrier m_closeBarrier{2};
    ASIO::EventLoop& m_loop;
    LoopClock::Ptr m_clock;
    Utils::Random m_random;
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_connected{false};
    std::atomic<uint64_t> m_ownUid{0};
    std::atomic<bool> m_tokenLogin{false};
    std::vector<std::pair<uint32_t, RefObj::Ptr<Resolver>>> m_resolvers;
    RefObj::Ptr<ZAZ::Client> m_session;
    std::atomic<AClient*> m_client{nullptr};
    std::atomic<AClient2*> m_client2{nullptr};
    PhoneCallPlugin* m_plugin = nullptr;
    std::string m_instanceId;
    ZAZ::UserChatID m_activeChat;
    RefObj::Ptr<CntUserPriorityManager> m_priority;
    RefObj::Ptr<AcessTokenManager> m_tokenManager;
    uint32_t m_pingServerSec = 0;
    uint32_t m_pingLocalSec = 0;
    std::atomic<uint32_t> m_timeLock{0};
    std::atomic<std::thread::id> m_loopThread{};
    RefObj::Ptr<NetClientDbg> m_dbg;
    TaskThreads m_fileTasks{"ATT_COPY"};
};

} // namespace ZAZ::UI

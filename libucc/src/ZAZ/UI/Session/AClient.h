#pragma once
// ZAZ::UI::AClient: the entry object of the client model for the main window. Connects and
// reconnects with back-off, reacts to token refreshes, keeps the account's personas and decides
// when the client is ready, keeps the flush time, the transfers, invites and searches.
// Abstract: the C interface derives from it and implements posting and the factories.
// Not counted; its owner runs shutdown() and then deletes it. Thread: the main UI thread.
#include "ZAZ/ClientConnectInfo.h"
#include "ZAZ/EventRecords.h"
#include "ZAZ/StorageConfig.h"
#include "ZAZ/UI/Session/LoopClock.h"
#include "ZAZ/UI/Session/RequestTrackersMap.h"
#include "ZAZ/UI/Session/UITimer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ASIO {
class EventLoop;
}

namespace ZAZ {
class Error;
struct UserChatID;
} // namespace ZAZ

namespace ZAZ::UI {

class AChat;
class AConfChatsList;
class AMessage;
class ANLCache;
class APersona;
class APersonalInvite;
class APhoneCallManager;
class APhoneNumberManager;
class ASearchRequest;
class AttachmentDownloader;
class AttachmentUploader;
class BaseChatsList;
class NetClient;
class Outbox;
class Resolver;

class AClient {
public:
    using Callable = std::function<void()>;

    class ReconnectTimer : public UITimer {
    public:
        ReconnectTimer(NetClient* netClient, AClient* client) : UITimer(netClient, 0), m_client(client)
        {
            m_singleShot = true;
        }
        bool onTimer() override;

    private:
        AClient* m_client;
    };

    class FlushTimer : public UITimer {
    public:
        FlushTimer(NetClient* netClient, AClient* client) : UITimer(netClient, 0), m_client(client) {}
        bool onTimer() override;

    private:
        AClient* m_client;
    };

    // Writes the outbox again while it holds messages in memory only (a full disk).
    class OutboxRetryTimer : public UITimer {
    public:
        OutboxRetryTimer(NetClient* netClient, AClient* client) : UITimer(netClient, 0), m_client(client) {}
        bool onTimer() override;

    private:
        AClient* m_client;
    };

    // Delays of the model; parameters with their defaults.
    struct Delays {
        uint32_t reconnectBaseMs = 1500;
        uint32_t reconnectStepMs = 5000;
        uint32_t reconnectMaxMs = 120000;
        uint32_t flushFirstMs = 10000;
        uint32_t flushPeriodMs = 45000;
        uint32_t outboxRetryMs = 5000;
    };

    // The C interface passes kDefaultNetFlags. A null clock takes the loop's system clock.
    AClient(ASIO::EventLoop& loop, uint32_t netFlags, const std::string& userAgent, LoopClock::Ptr clock = {});
    AClient(const AClient&) = delete;
    AClient& operator=(const AClient&) = delete;

    // --- Slots (pure: the adapter implements; hook: empty default)
    virtual void onInited();
    virtual APersona* createPersona(uint64_t uid) = 0;
    virtual AConfChatsList* createConfChatsList(NetClient* netClient) = 0;
    virtual ANLCache* createNLCache();
    virtual APhoneCallManager* createPhoneCallManager();
    virtual APhoneNumberManager* createPhoneNumberManager();
    virtual void onOwnUidAssigned(uint64_t uid);
    virtual void onSessionReady();
    virtual void onReady();
    virtual void onTokenRefreshRequested();
    virtual void onAuthTokenRevoked();
    virtual void onAuthTokenUpdated();
    virtual AttachmentDownloader* createDownloader(AMessage* message, int32_t kind);
    virtual APersonalInvite* createPersonalInvite(const ZAZ::PersonalInviteInfo& record, bool extraTime);
    virtual void onIOChanged(bool active);
    virtual void onPersonaAdded(APersona* persona);
    virtual void onPersonaRemoved(APersona* persona);
    virtual void onSubscriptionUpdated(uint64_t id, uint64_t version);
    virtual void onServiceEvent();
    virtual void onUploadProgress(AttachmentUploader* upload, uint32_t progress);
    virtual void onUploadFailed(AttachmentUploader* upload, uint32_t stage, int32_t code, const std::string& text);
    virtual void onUploadFinished(AttachmentUploader* upload);
    virtual void onDownloadProgress(AttachmentDownloader* download, uint32_t progress);
    virtual void onDownloadFailed(AttachmentDownloader* download, uint32_t stage, int32_t code,
                                  const std::string& text);
    virtual void onDownloadFinished(AttachmentDownloader* download);
    virtual void onPersonalInviteAdded(APersonalInvite* invite);
    virtual void onPersonalInviteRemoved(APersonalInvite* invite, uint32_t status);
    virtual void onNumberLookupResult(const ZAZ::PhoneNumberLookupResponse& answer);
    virtual Resolver* createResolver(NetClient* netClient);
    virtual ~AClient();
    virtual void findLinks(const std::string& text, std::vector<std::string>& links);
    // Any thread: runs fn once on this client's UI thread, in posting order.
    virtual void postToUI(Callable fn) = 0;
    virtual void postToUISync(Callable fn);
    virtual void onStateChanged(uint32_t state) = 0;
    virtual void onError(const ZAZ::Error& error) = 0;

    // --- Operations (UI thread)
    void init(uint64_t ownUid);
    void connect(const ZAZ::ClientConnectInfo& settings, bool autoReconnect);
    void forceReconnect();
    void disconnect();
    void shutdown();
    bool isReady() const noexcept { return m_ready.load(std::memory_order_acquire); }
    void requestAccessTokenRefresh();
    // Tokens the service issued outside a refresh (a number change): the token manager takes them
    // for its next refresh and they come back through the token-updated step.
    void replaceAccessTokens(const std::string& accessToken, const std::string& refreshToken, uint32_t expiresIn);
    APersona* findPersona(uint64_t uid) const;
    APersona* needPersona(uint64_t uid);
    bool isKnownPersona(uint64_t uid) const;
    std::vector<uint64_t> personaIds() const;
    BaseChatsList* chatsListFor(const ZAZ::UserChatID& chat) const;
    AChat* findChat(const ZAZ::UserChatID& chat) const;
    AChat* needChat(const ZAZ::UserChatID& chat);
    AttachmentDownloader* download(AMessage* message, int32_t kind);
    AttachmentDownloader* downloaderFor(AMessage* message, int32_t kind) const;
    AttachmentUploader* uploaderFor(uint64_t messageId) const;
    void addUploader(AttachmentUploader* upload);
    void renameUploader(uint64_t newId, uint64_t oldId);
    void onUploaderFinished(AttachmentUploader* upload);
    bool removeDownloader(uint64_t messageId, int32_t kind);
    void setOnlineStatus(uint32_t code, const std::string& text);
    uint32_t serverTimeNow() const;
    void setServerTime(uint64_t stamp, uint64_t steadyMs);
    void onMyViPChanged(uint64_t vip, bool ott);
    void onPersonalInvite(const ZAZ::PersonalInviteInfo& record);
    bool removePersonalInvite(APersonalInvite* invite);
    void onPersonalInviteTimer(APersonalInvite* invite);
    void onNumberLookupResponse(const ZAZ::PhoneNumberLookupResponse& record);
    void processSessionReady();
    void onSubChannel(int32_t channel, uint64_t uid, const std::string& token);
    void checkAllReady(APersona* persona);
    void dump(std::string& out) const;
    // Unsent text messages are kept in folder (one file per account) and sent again when the
    // client first becomes ready; an empty folder keeps none.
    void setOutboxFolder(const std::string& folder);
    // The outbox of the signed-in account, or null.
    Outbox* outbox();

    // --- Called by the network client and the token manager (UI thread)
    void setOwnUid(uint64_t uid);
    void onTokenLoginEstablished();
    void onEstablished();
    void onDisconnected();
    void onClientError(const ZAZ::Error& error);
    void onTokenRefreshStarted();
    void onTokenUpdated(const std::string& accessToken, const std::string& refreshToken, uint32_t expiry);
    void onTokenRevoked();
    void trackIO(bool started);
    void addSearchRequest(ASearchRequest* request);
    void delSearchRequest(ASearchRequest* request);

    // --- Accessors
    NetClient* netClient() const noexcept { return m_netClient; }
    APersona* mainPersona() const noexcept { return m_mainPersona; }
    const std::map<uint64_t, RefObj::Ptr<APersona>>& personas() const noexcept { return m_personas; }
    AConfChatsList* confChatsList() const noexcept { return m_confChats; }
    ANLCache* nlCache() const noexcept { return m_nlCache; }
    APhoneNumberManager* phoneNumberManager() const noexcept { return m_numbers; }
    RequestTrackersMap& requestTrackers() noexcept { return m_trackers; }
    uint64_t ownUid() const noexcept { return m_ownUid.load(std::memory_order_acquire); }
    bool isSessionReady() const noexcept { return m_sessionReady; }
    bool isConnecting() const noexcept { return m_connecting; }
    bool autoReconnect() const noexcept { return m_autoReconnect; }
    bool isTokenRefreshPending() const noexcept { return m_tokenRefreshPending; }
    uint32_t retryCount() const noexcept { return m_retryCount; }
    uint32_t readyId() const noexcept { return m_readyId; }
    uint32_t ioCount() const noexcept { return m_ioCount; }
    const ZAZ::ClientConnectInfo& settings() const noexcept { return m_settings; }
    const std::string& userAgent() const noexcept { return m_userAgent; }
    uint64_t vipNumber() const noexcept { return m_vip; }
    bool isOTT() const noexcept { return m_ott; }
    const ZAZ::StorageConfig& storageSettings() const noexcept;
    // Also makes the storage's origin the one attachment URLs of this client are loaded from.
    void setAnnouncedStorage(const ZAZ::StorageConfig& config);
    std::set<std::string>& requestedNumbers() noexcept { return m_requestedNumbers; }
    APersonalInvite* findPersonalInvite(const std::string& uuid) const;
    size_t personalInviteCount() const noexcept { return m_invites.size(); }
    FlushTimer* flushTimer() const noexcept { return m_flushTimer.get(); }
    ReconnectTimer* reconnectTimer() const noexcept { return m_reconnectTimer.get(); }
    // Delay before reconnect attempt retry + 1: retry x step + base, at most max.
    static uint32_t reconnectDelay(uint32_t retry, const Delays& delays) noexcept;
    // The network flags the C interface passes: resolve users, no roster-sync preparation, and
    // the assistant chat.
    static constexpr uint32_t kDefaultNetFlags = 7;
    Delays delays;

protected:
    void doConnect();
    void becomeReady();
    void sendOutbox();
    void sendSessionAttributes();
    void onFlushTime();
    APersona* startPersona(uint64_t uid);

private:
    friend class ReconnectTimer;
    friend class FlushTimer;
    friend class OutboxRetryTimer;

    std::atomic<uint64_t> m_ownUid{0};
    bool m_sessionReady = false;
    std::atomic<bool> m_ready{false};
    uint64_t m_serverStamp = 0;
    uint32_t m_stampSteadyMs = 0;
    NetClient* m_netClient = nullptr;
    APersona* m_mainPersona = nullptr;
    AConfChatsList* m_confChats = nullptr;
    ANLCache* m_nlCache = nullptr;
    APhoneNumberManager* m_numbers = nullptr;
    RequestTrackersMap m_trackers;
    std::vector<RefObj::Ptr<ASearchRequest>> m_searches;
    std::map<uint64_t, RefObj::Ptr<AttachmentUploader>> m_uploads;
    std::map<std::pair<uint64_t, int32_t>, RefObj::Ptr<AttachmentDownloader>> m_downloads;
    std::map<uint64_t, RefObj::Ptr<APersona>> m_personas;
    uint32_t m_ioCount = 0;
    uint32_t m_readyId = 0;
    RefObj::Ptr<ReconnectTimer> m_reconnectTimer;
    RefObj::Ptr<FlushTimer> m_flushTimer;
    bool m_autoReconnect = false;
    bool m_connecting = false;
    std::string m_outboxFolder;
    std::unique_ptr<Outbox> m_outbox;
    RefObj::Ptr<OutboxRetryTimer> m_outboxRetry;
    bool m_outboxSent = false;
    uint32_t m_retryCount = 0;
    ZAZ::ClientConnectInfo m_settings;
    std::map<std::string, RefObj::Ptr<APersonalInvite>> m_invites;
    APersonalInvite* m_inviteHead = nullptr;
    APersonalInvite* m_inviteTail = nullptr;
    uint64_t m_attrOne = 0;
    uint64_t m_attrTwo = 0;
    uint32_t m_attrThree = 0;
    std::string m_attrText;
    std::set<std::string> m_requestedNumbers;
    uint64_t m_vip = 0;
    bool m_ott = false;
    bool m_tokenRefreshPending = false;
    std::string m_userAgent;
    ZAZ::StorageConfig m_defaultStorage;
    ZAZ::StorageConfig m_announcedStorage;
};

} // namespace ZAZ::UI

#pragma once
// DP::Net::SessionImpl: the session with its own reference count. Holders: the creator (or the free
// list that took its reference over), queued operations, protocols, streams and stream handles.
// The last releaseRef posts the deletion onto the session's loop, so a handler that runs there
// and holds a reference never sees a deleted session.
// Thread: operations from any thread; state changes on the loop.
#include "DP/Net/Client.h"
#include "DP/Net/EventMgr.h"
#include "DP/Net/Limits.h"
#include "DP/Net/P2PConManager.h"
#include "DP/Net/PathFinder.h"
#include "DP/Net/Session.h"
#include "DP/Net/NetworkManager.h"
#include "DP/P2PHost.h"
#include "DP/CSHost.h"
#include "DP/Net/CnfManager.h"
#include "DP/Net/Stream.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace ASIO {
class EventLoop;
} // namespace ASIO

namespace DP::Net {

class NetworkManager;
class SessionMgr;

class SessionImpl : public Session, public P2PHost, public CSHost {
public:
    // owner receives the session on release (null: release destroys it).
    SessionImpl(SessionMgr* owner, std::string name, ASIO::EventLoop& loop, const Options& options = {});

    uint8_t start(IEventListener* listener) override;
    uint8_t stop() override;
    uint8_t connectToServer(std::string host, uint32_t port, const char* nodeName, uint32_t options) override;
    uint8_t replaceServerConnection(ASIO::IOStream* oldConnection,
                                    std::weak_ptr<ASIO::IOStream> newConnection) override;
    bool isConnected() override;
    uint8_t disconnect() override;
    uint32_t getMyNodeId() override;
    RefObj::Ptr<NodeInfo> getNodeInfo(uint32_t nodeId) override;
    uint8_t sendData2Node(uint32_t cnfId, uint32_t nodeId, const uint8_t* data, uint32_t size) override;
    uint8_t sendDCNodeData(uint32_t cnfId, const char* target, const uint8_t* data, uint32_t size) override;
    uint8_t join2Conference(const char* name) override;
    uint8_t leaveConference(uint32_t cnfId) override;
    uint8_t startStream(uint32_t cnfId, uint32_t type, const char* name) override;
    uint8_t stopStream(uint32_t cnfId, uint32_t strmId) override;
    QVStream* getQVStream(uint32_t cnfId, uint32_t strmId) override;

    // P2PHost: what the peer links ask of the session.
    bool isRunning() override { return isStarted(); }

    // CSHost: what the server link asks of the session.
    uint32_t nodeFlags() override { return m_nodeFlags; }
    bool localIPv4(uint32_t& address) override;
    uint16_t p2pPort() override { return m_client->p2pPort(); }
    std::string nodeName() override { return m_client->nodeName(); }
    std::string attribute() override { return attributeText; }
    void onWelcome(CSProtocol* link, uint32_t did, uint32_t key, uint32_t net) override;
    void onServerLinkClosed(CSProtocol* link) override;
    bool onNodeInfo(const Packets::NodeInfo& packet) override;
    void onCnfJoined(uint32_t conferenceId, const std::string& name, uint32_t attribute) override;
    bool onCnfLeave(uint32_t conferenceId, uint32_t nodeId) override;
    void onCnfKicked(uint32_t conferenceId) override;
    void onCnfDeclined(const std::string& name, const std::string& reason) override;
    bool onStrmStarted(const Packets::StrmStarted& packet) override;
    Lookup onStrmJoined(const Packets::StrmJoined& packet) override;
    bool onStrmStoped(uint32_t conferenceId, uint32_t streamId) override;
    bool onStrmInfo(const Packets::StrmInfo& packet) override;
    void onStrmDeclined(uint32_t conferenceId, const std::string& name, const std::string& reason) override;
    void onN2NInfo(const Packets::N2NInfo& packet) override;

    uint32_t myDid() override { return m_client->getMyNodeId(); }
    uint32_t myKey() override { return m_client->getMyNodeKey(); }
    std::string myName() override { return m_client->nodeName(); }
    bool nodeInfo(uint32_t did, uint32_t& key, uint32_t& flags) override;
    bool linksToOrdinaryNodes() override { return options.allowSameNetP2P; }
    bool acceptHandshake(uint32_t peerDid, P2PProtocol* link) override;
    void onLinkSucceeded(uint32_t peerDid, P2PProtocol* link) override;
    void onLinkFailed(uint32_t peerDid, P2PProtocol* link) override;
    void onLinkClosed(uint32_t peerDid, P2PProtocol* link) override;
    bool isCurrentLink(uint32_t peerDid, P2PProtocol* link) override;
    void onLinkFigures(uint32_t peerDid, P2PProtocol* link) override;
    void onLimitsInfo(uint32_t peerDid, uint32_t value) override;
    bool findConference(uint32_t conferenceId, std::string& name) override;
    RefObj::Ptr<BaseStream> findStream(uint32_t conferenceId, uint32_t streamId) override;
    void onNodeData(uint32_t sender, Packets::P2PNodeData* packet) override;
    void onDCNodeData(const char* senderName, uint32_t size, const uint8_t* bytes) override;

    // A new connection carrying protocol: through the network manager when one is set, else a
    // plain client connection; connOptions is the connect time-out in seconds (15 for the server,
    // 10 for peers).
    std::shared_ptr<ASIO::IOStream> openConnection(const std::string& host, uint32_t port,
                                                   const std::string& fingerprint, const std::string& secondText,
                                                   uint32_t connOptions, NetworkManager::Kind kind,
                                                   Protocols::IProtocol* protocol);
    // The address form: an IPv4 address (host order), printed in dotted notation first.
    std::shared_ptr<ASIO::IOStream> openConnection(uint32_t address, uint32_t port, const std::string& fingerprint,
                                                   const std::string& secondText, uint32_t connOptions,
                                                   NetworkManager::Kind kind, Protocols::IProtocol* protocol);

    // Instead of deleting: posts stop, then hands the session to its manager (parked, or
    // dropped when destroy is set).
    void release(bool destroy);

    void addRef() noexcept { m_refCount.fetch_add(1); }
    void releaseRef();
    int32_t refCount() const noexcept { return m_refCount.load(); }

    // Sessions alive in the process.
    static int32_t liveCount() noexcept { return s_live.load(); }

    // Runs fn on the loop and waits up to limit for it (at once when called on the loop). False
    // when the loop did not run it in time; fn may still run later, so it must own what it touches.
    bool callOnLoop(std::function<void()> fn, std::chrono::milliseconds limit);
    // Runs task on the loop holding a reference.
    void postHeld(std::function<void()> task);

    bool isStarted() const;
    // Peer links of this session register themselves; a stop closes those still open, handshaken
    // or not (a stopped session ignores their packets, so they would wait for their I/O time-out).
    void addLink(Protocols::IProtocol* link);
    void removeLink(Protocols::IProtocol* link);
    const std::string& name() const noexcept { return m_name; }
    ASIO::EventLoop& loop() noexcept { return m_loop; }
    EventMgr& events() noexcept { return m_eventMgr; }
    Client& client() noexcept { return *m_client; }
    Limits& limits() noexcept { return *m_limits; }
    P2PConManager& p2pConManager() noexcept { return *m_p2pConManager; }
    PathFinder& pathFinder() noexcept { return *m_pathFinder; }
    CnfManager& cnfManager() noexcept { return *m_cnfManager; }
    NetworkManager* networkManager() const noexcept { return m_networkManager.load(); }
    void setNetworkManager(NetworkManager* nm) noexcept { m_networkManager.store(nm); }

    // Where the P2P listener binds (every IPv4 interface; tests use loopback) and its first port
    // (-1: from ZN_DP_P2PPORT, default 5040; 0: a port the system chooses).
    std::string p2pListenAddress = "0.0.0.0";
    int32_t p2pBasePort = -1;

    // The attribute text announced in the server hello (empty: none).
    std::string attributeText;

private:
    ~SessionImpl() override;
    // Loop: the second half of stop.
    void iosStop();

    static inline std::atomic<int32_t> s_live{0};

    SessionMgr* const m_owner;
    const std::string m_name;
    ASIO::EventLoop& m_loop;
    EventMgr m_eventMgr;
    std::atomic<NetworkManager*> m_networkManager{nullptr};
    // Destroyed in reverse order.
    std::unique_ptr<Client> m_client;
    std::unique_ptr<Limits> m_limits;
    std::unique_ptr<CnfManager> m_cnfManager;
    std::unique_ptr<P2PConManager> m_p2pConManager;
    std::unique_ptr<PathFinder> m_pathFinder;
    // The local node's flags announced in the server hello; 0 in this program.
    uint32_t m_nodeFlags = 0;
    std::atomic<int32_t> m_refCount{1};
    mutable std::mutex m_mutex;
    bool m_started = false;
    std::mutex m_linksMutex;
    std::set<Protocols::IProtocol*> m_links;
};

} // namespace DP::Net

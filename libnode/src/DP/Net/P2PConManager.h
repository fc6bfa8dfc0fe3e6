#pragma once
// DP::Net::P2PConManager: opens the session's outgoing peer links. At most kMaxPending are being opened
// at once (requests for the system proxy never wait); the rest queue, oldest first. A request ends
// when its link finished the handshake or closed. A system proxy whose links keep failing (before
// their handshake, or soon after it) is redialled with a growing delay (RedialBackoff), the first
// redial at once.
// Thread: the session's loop; no lock.
#include "DP/Net/RedialBackoff.h"
#include "Utils/LinkedMap.h"

#include <cstdint>
#include <map>

namespace DP {
class P2PProtocol;
} // namespace DP

namespace DP::Net {

class Node;
class SessionImpl;

class P2PConManager {
public:
    // One connection request.
    struct CR {
        uint32_t nodeId = 0;
        uint32_t nodeKey = 0;
        uint32_t address = 0; // IPv4, host order
        uint32_t port = 0;
        bool sysProxy = false;
    };

    static constexpr size_t kMaxPending = 15;

    explicit P2PConManager(SessionImpl& session);
    P2PConManager(const P2PConManager&) = delete;
    P2PConManager& operator=(const P2PConManager&) = delete;
    virtual ~P2PConManager();

    // A node wants a link.
    void tryConnectTo(uint32_t nodeId, uint32_t nodeKey, uint32_t address, uint32_t port, bool sysProxy);
    // The link's handshake finished; answers whether its node took it.
    bool onHandShakeFinished(uint32_t nodeId, P2PProtocol* link);
    void onConnectionClosed(uint32_t nodeId, P2PProtocol* link);
    // An outgoing link delivered its first packet / closed before any; the node's balance counts it.
    void onSuccessVP(uint32_t nodeId, P2PProtocol* link);
    void onFailVP(uint32_t nodeId, P2PProtocol* link);

    // First step when a link finished its handshake or closed: an outgoing link ends its node's
    // pending request; freed places go to the queue.
    void finishPending(uint32_t nodeId, bool outgoing);
    // Drops every pending and queued request and the proxies' failure counts.
    void clear();

    size_t pendingCount() const noexcept { return m_pending.size(); }
    size_t queuedCount() const noexcept { return m_queue.size(); }
    bool isPending(uint32_t nodeId) const { return m_pending.count(nodeId) != 0; }
    const CR* queued(uint32_t nodeId) { return m_queue.find(nodeId); }
    // The failure count of a system proxy's links; none before its first failure.
    const RedialBackoff* proxyBackoff(uint32_t nodeId) const
    {
        auto it = m_proxyBackoff.find(nodeId);
        return it == m_proxyBackoff.end() ? nullptr : &it->second;
    }

protected:
    // Opens the link of a request; false when the node no longer wants one (the request is then
    // dropped and its place freed at once).
    virtual bool dial(const CR& request);

    SessionImpl& m_session;

private:
    // Dials now; a dialled request becomes pending.
    void connect(const CR& request);
    // A link of the system proxy closed and the proxy has none: dial again, at once after the first
    // failure, later after further ones.
    void redialProxy(Node& node);

    std::map<uint32_t, CR> m_pending;
    Utils::LinkedMap<uint32_t, CR> m_queue;
    std::map<uint32_t, RedialBackoff> m_proxyBackoff;
};

} // namespace DP::Net

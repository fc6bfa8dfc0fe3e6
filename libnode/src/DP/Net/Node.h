#pragma once
// DP::Net::Node: another member of the session's conferences with what the client knows of it: its
// network and addresses for a peer link, the link itself, how its new links fared (vbBalance),
// its standing as a seeder and the link figures it reported (N2N). Shared between conferences
// through the path finder. Thread: the session's loop.
#include "DP/BaseNode.h"
#include "DP/N2NMap.h"
#include "DP/Net/SeederStanding.h"

#include "ASIO/Timer.h"

#include <cstdint>
#include <string>

namespace DP {
class P2PProtocol;
}

namespace DP::Net {

class SessionImpl;

class Node : public BaseNode {
public:
    Node(SessionImpl& session, uint32_t nodeId);
    ~Node() override;

    void applyEntry(const Packets::KVPacket::Iterator& it) override;
    void onInfoApplied() override;
    void onUnused() override;

    // May the connection manager dial this node now?
    bool canConnect();
    void tryConnect();
    void scheduleConnect(uint32_t seconds);
    void scheduleConnectMs(uint32_t ms);
    bool connectScheduled() const noexcept { return m_connectTimer->isActive(); }
    // A handshaken peer link for this node; false when the node keeps its present one. Of two
    // links dialled at once the one started by the node with the higher id stays.
    bool assignConnection(ASIO::IOStream* connection);
    // Ends the link (BYE), optionally reporting it to the server.
    void closeConnection(bool reportN2N);
    // closeConnection without the report, the connect timer cancelled first.
    void dropConnection();
    bool sendN2NInfo();
    // The P2P protocol of the node's peer link, or null without one.
    P2PProtocol* getP2PProtocol();
    // A stream unsubscribe on the node's peer link, when it has one.
    void sendUnsubscribe(uint32_t conferenceId, uint32_t streamId);
    // Cancels both timers (their callbacks hold the node).
    void stopTimers();
    void onVbResult(bool success);
    // Seeder statistics reported by the streams; onBadStat answers the new balance.
    int32_t onBadStat(int32_t points);
    void onGoodStat(int32_t points);
    void dump(std::string& text);

    uint32_t netId() const noexcept { return m_netId; }
    uint32_t inetIp() const noexcept { return m_inetIp; }
    uint32_t localIp() const noexcept { return m_localIp; }
    uint16_t localPort() const noexcept { return m_localPort; }
    const std::string& certFingerprint() const noexcept { return m_certFingerprint; }
    const std::string& secondText() const noexcept { return m_secondText; }
    int32_t vbBalance() const noexcept { return m_vbBalance; }
    const SeederStanding& standing() const noexcept { return m_standing; }
    N2NMap& n2n() noexcept { return m_n2n; }

private:
    bool isSelf();
    // Ordinary nodes need P2P on and the local node's network.
    bool linkAllowed();
    void onStatTimer();

    SessionImpl& m_session;
    uint32_t m_netId = 0;
    uint32_t m_inetIp = 0;
    uint32_t m_localIp = 0;
    uint16_t m_localPort = 0;
    std::string m_certFingerprint;
    std::string m_secondText;
    int32_t m_vbBalance = 0;
    ASIO::Timer::Ptr m_connectTimer;
    N2NMap m_n2n;
    SeederStanding m_standing;
    ASIO::Timer::Ptr m_statTimer;
};

} // namespace DP::Net

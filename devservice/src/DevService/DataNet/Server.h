#pragma once
// DevService::DataNet::Server: the data-network server on a TCP listener of its own on loopback,
// beside a DevService::Server (its I/O thread, its test CA). A client link, plain or switched to
// TLS by StartTLS as its first frame, gets Ready (at once after TLS, else when no StartTLS came
// within the window), answers Hello with Welcome (DID, KEY and network id assigned here), and
// then joins conferences by name: CnfJoined, NodeInfo of every member (itself and the system
// proxy included) and StrmInfo of every running stream; the other members get its NodeInfo. A
// member's KEY goes only to the member itself and to members of its network id, which link to it
// directly and check it there; the system proxy's goes to everyone. With Settings::openOnly a node
// joins only a conference name opened by openConference (the SBC opens each room's), and any other
// name is declined as "no such conference".
// Streams start (StrmStarted to every member), report joins (StrmJoined to every member) and
// stop (only by their N0); leaving or losing the link sends CnfLeave to the others and stops the
// node's streams. Anything a client may not send ends its link. Every conference has the system
// proxy (SystemProxy.h) as a member. Knobs and views may be called from any thread while the
// host runs (they hop onto the I/O thread); destroy this before the host.
#include "DevService/DataNet/Link.h"
#include "DevService/DataNet/Records.h"
#include "DevService/Listener.h"
#include "DevService/Server.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace DevService::DataNet {

class SystemProxy;

struct Settings {
    uint16_t port = 0;      // 0: an ephemeral one
    uint16_t proxyPort = 0; // the system proxy's peer port; 0: an ephemeral one
    // How long a new link may take to send StartTLS before Ready goes out in the clear.
    std::chrono::milliseconds startTlsWindow{300};
    // Every link (client and system proxy): the receive limit, the keep-alive interval and the
    // bound of its send queue.
    Link::Limits limits;
    uint32_t firstNodeId = 1001;
    uint32_t firstConferenceId = 501;
    // The network id of nodes no setNetwork() names; the system proxy's own is proxyNet.
    uint32_t defaultNet = 0x0A000001;
    uint32_t proxyNet = 0x0A0000FF;
    // On: CnfJoin takes only names openConference opened. Off: any name (the network alone).
    bool openOnly = false;
    // On: each node no setNetwork() names is in a network of its own, so that no other node is
    // given its key. Off: such nodes share defaultNet.
    bool ownNetworks = false;
};

class Server {
public:
    Server(DevService::Server& host, Settings settings);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    uint16_t port() const { return m_listener.port(); }
    uint16_t proxyPort() const;
    const Settings& settings() const { return m_settings; }

    // The conference name may be joined (open) or no longer (its members stay until they leave).
    void openConference(const std::string& name, bool open);
    // Knobs: the next count hellos, joins or stream starts are declined with the reason.
    void declineHellos(const std::string& reason, int count = 1);
    void declineJoins(const std::string& reason, int count = 1);
    void declineStreams(const std::string& reason, int count = 1);
    // Removes the node from the conference: CnfKicked to it, CnfLeave to the others.
    void kick(uint32_t conferenceId, uint32_t nodeId);
    // A call session left the room of the conference name: its nodes (named "<session>:…") are
    // removed from the conference as kick() removes one.
    void sessionLeft(const std::string& name, uint32_t session);
    // Nodes whose name starts with prefix get this network id (nodes with one network link
    // directly; others reach each other through the system proxy).
    void setNetwork(const std::string& prefix, uint32_t net);
    // Every frame the server and the system proxy send from now on is held back this long.
    void setDelay(std::chrono::milliseconds delay);
    // Writes the bytes as they are to the node's server link (a malformed frame for the client).
    void sendRaw(uint32_t nodeId, const std::string& bytes);
    // The system proxy's knobs.
    // 0: ordinary subscriptions are declined with reason 2; raising it from 0 sends LimitsInfo.
    void setProxyBudget(uint32_t budget);
    // The next count stream data packets the proxy would relay are dropped.
    void dropStreamData(int count);

    // Test view.
    std::vector<NodeRecord> nodes() const;
    std::vector<ConferenceRecord> conferences() const;
    NodeRecord proxyNode() const;
    // Why each ended link ended, in order.
    std::vector<std::string> closeReasons() const;

    // I/O thread (the system proxy's side).
    DevService::Server& host() { return m_host; }
    NodeRecord* findNode(uint32_t did);
    ConferenceRecord* findConference(uint32_t id);
    const ConferenceRecord* findConference(uint32_t id) const;
    void broadcast(const ConferenceRecord& cnf, const DP::Packets::BasePacket& packet, uint32_t except = 0);
    // Records a join in the stream's tree and tells every member.
    void streamJoined(ConferenceRecord& cnf, StreamRecord& stream, uint32_t sn, uint32_t ln, int32_t level,
                      uint32_t delay);
    void noteClosed(const std::string& reason);
    std::chrono::milliseconds delay() const { return m_delay; }

private:
    struct Decline {
        std::string reason;
        int count = 0;
        bool take(std::string& out);
    };
    void accepted(boost::asio::ip::tcp::socket socket);
    void onPacket(Link& link, const DP::Packets::BasePacket& packet);
    void onClosed(Link& link);
    void onHello(Link& link, const DP::Packets::BasePacket& packet);
    void onJoin(Link& link, NodeRecord& node, const DP::Packets::BasePacket& packet);
    void onLeave(NodeRecord& node, const DP::Packets::BasePacket& packet);
    void onStreamStart(Link& link, NodeRecord& node, const DP::Packets::BasePacket& packet);
    void onStreamJoined(NodeRecord& node, const DP::Packets::BasePacket& packet);
    void onStreamStopped(NodeRecord& node, const DP::Packets::BasePacket& packet);
    void removeMember(ConferenceRecord& cnf, uint32_t did);
    void stopStream(ConferenceRecord& cnf, uint32_t streamId);
    void sendNodeInfo(Link& to, const ConferenceRecord& cnf, const NodeRecord& node);
    void sendStreamInfo(Link& to, const ConferenceRecord& cnf, const StreamRecord& stream);
    std::shared_ptr<Link> linkOf(uint32_t did);
    uint32_t newKey();

    DevService::Server& m_host;
    Settings m_settings;
    Listener m_listener;
    std::map<uint32_t, NodeRecord> m_nodes;
    std::map<uint32_t, ConferenceRecord> m_conferences;
    std::map<Link*, std::shared_ptr<Link>> m_links;
    std::vector<std::pair<std::string, uint32_t>> m_networks;
    std::set<std::string> m_open;
    std::vector<std::string> m_closeReasons;
    Decline m_helloDecline, m_joinDecline, m_streamDecline;
    std::chrono::milliseconds m_delay{0};
    uint32_t m_nextNode;
    uint32_t m_nextConference;
    std::unique_ptr<SystemProxy> m_proxy;
};

} // namespace DevService::DataNet

#pragma once
// DevService::DataNet::SystemProxy: the server-side node of every conference (node flags 2) on a
// peer port of its own. Nodes dial it (P2PHello addressed to its DID and KEY, sent from a DID
// with the KEY the server gave that node, else the link ends), it answers P2PWelcome. It
// subscribes to every stream at its N0 once N0 is linked and has reported holding the stream
// (its own StrmJoined to the server: before that N0 may not know the stream yet, its server
// notice and the proxy's subscription travel on separate links), reports itself joined at level 1
// when N0 confirms, serves subscriptions of the other nodes (reason 3 for an unknown stream,
// reason 2 while its budget is 0; only members of the stream's conference are served; raising the budget from 0 sends LimitsInfo to every linked
// node), relays N0's stream data to its subscribers (a late subscriber makes the proxy subscribe
// at N0 again, so that N0 sends its stored state, and gets nothing until N0 confirms that
// subscription: what N0 still sent before would put it past the state; each subscriber gets only
// indexes it has not had), carries reliable data from any node to
// the stream's N0 and N0's acknowledgements back to their sender, and passes node data on.
// Thread: the host's I/O thread.
#include "DevService/DataNet/Records.h"
#include "DevService/Listener.h"

#include "DP/Packets/BasePacket.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>

namespace DevService::DataNet {

class Link;
class Server;

class SystemProxy {
public:
    SystemProxy(Server& server, NodeRecord node);
    ~SystemProxy();
    SystemProxy(const SystemProxy&) = delete;
    SystemProxy& operator=(const SystemProxy&) = delete;

    uint16_t port() const { return m_listener.port(); }
    const NodeRecord& node() const { return m_node; }
    void close();

    // From the server.
    void streamStarted(const ConferenceRecord& cnf, const StreamRecord& stream);
    // N0 reported itself joined to its stream: it knows the stream now.
    void sourceJoined(const ConferenceRecord& cnf, uint32_t streamId);
    void streamStopped(const ConferenceRecord& cnf, uint32_t streamId);
    void nodeLeft(const ConferenceRecord& cnf, uint32_t did);
    // The node's server link ended: its peer link to the proxy ends too.
    void nodeGone(uint32_t did);

    // Knobs.
    void setBudget(uint32_t budget);
    void dropStreamData(int count) { m_drops = count; }
    void setDelay(std::chrono::milliseconds delay);

private:
    struct Subscriber {
        uint32_t last = 0;          // the last data index it was sent
        bool awaitingState = false; // late: waits for N0 to confirm the fresh subscription
    };
    struct Relay {
        uint32_t n0 = 0;
        bool sourceJoined = false; // N0 reported the stream to the server
        bool subscribed = false;   // Subscribe sent to N0
        bool joined = false;       // N0 confirmed
        uint32_t lastIndex = 0;
        std::map<uint32_t, Subscriber> subscribers; // by node
    };
    using Key = std::pair<uint32_t, uint32_t>; // conference id, stream id

    void accepted(boost::asio::ip::tcp::socket socket);
    void onPacket(Link& link, const DP::Packets::BasePacket& packet);
    void onHello(Link& link, const DP::Packets::BasePacket& packet);
    void onSubscribe(Link& link, const DP::Packets::BasePacket& packet);
    void onData(Link& link, const DP::Packets::BasePacket& packet);
    void linked(uint32_t did);
    void subscribe(const Key& key, Relay& relay);
    std::shared_ptr<Link> linkOf(uint32_t did) const;
    bool member(uint32_t conferenceId, uint32_t did) const;

    Server& m_server;
    NodeRecord m_node;
    Listener m_listener;
    std::map<Link*, std::shared_ptr<Link>> m_links;
    std::map<uint32_t, std::weak_ptr<Link>> m_byNode;
    std::map<Key, Relay> m_relays;
    uint32_t m_budget = 1000;
    int m_drops = 0;
    std::chrono::milliseconds m_delay{0};
};

} // namespace DevService::DataNet

/*
 * Lets a test drive both ends of a link. TestHost answers the protocol's questions from public
 * maps and switches and counts its reports, RecordedP2P keeps error texts, and Loopback joins the
 * two ends through one io_context. A test prepares its hosts, builds Loopback with the accepting
 * one, calls dial, and then pumps until a condition holds. The hosts must outlive the Loopback,
 * because its links refer to them.
 */
#pragma once
// Two DP peer links in one process over loopback TCP: an acceptor whose connections carry the
// accepted side's protocol and a client connection with the connecting side's protocol.
#include "ASIO/ClientConnection.h"
#include "ASIO/Connection.h"
#include "ASIO/EventLoop.h"
#include "ASIO/IConnectionFactory.h"
#include "ASIO/TCPAcceptor.h"
#include "DP/BaseStream.h"
#include "DP/P2PHost.h"
#include "DP/P2PProtocol.h"
#include "TestSupport/Pump.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace DPTest {

// A session as a peer link sees it: identity, the nodes the server announced, streams.
class TestHost : public DP::P2PHost {
public:
    TestHost(uint32_t did, uint32_t key, std::string name) : did(did), key(key), name(std::move(name)) {}

    bool isRunning() override { return running; }
    uint32_t myDid() override { return did; }
    uint32_t myKey() override { return key; }
    std::string myName() override { return name; }
    // For an unknown node the result is false and k and f keep their old values.
    bool nodeInfo(uint32_t node, uint32_t& k, uint32_t& f) override
    {
        auto it = nodes.find(node);
        if (it == nodes.end()) return false;
        k = it->second.first;
        f = it->second.second;
        return true;
    }
    bool linksToOrdinaryNodes() override { return ordinaryLinks; }
    bool acceptHandshake(uint32_t peer, DP::P2PProtocol* link) override
    {
        // A refusal leaves links and handshakes untouched, so handshakes counts accepted links
        // only.
        if (!acceptLinks) return false;
        links[peer] = link;
        ++handshakes;
        return true;
    }
    void onLinkSucceeded(uint32_t, DP::P2PProtocol* link) override
    {
        ++succeeded;
        verdictLink = link;
    }
    void onLinkFailed(uint32_t, DP::P2PProtocol* link) override
    {
        ++failed;
        verdictLink = link;
    }
    void onLinkClosed(uint32_t peer, DP::P2PProtocol* link) override
    {
        ++closed;
        // The entry goes only if it still names this link; the close of an older link must not
        // remove the one that replaced it.
        if (links[peer] == link) links.erase(peer);
    }
    bool isCurrentLink(uint32_t peer, DP::P2PProtocol* link) override
    {
        auto it = links.find(peer);
        // False for a peer without an entry and also for a link that another one has replaced.
        return it != links.end() && it->second == link;
    }
    void onLinkFigures(uint32_t, DP::P2PProtocol*) override { ++figures; }
    void onLimitsInfo(uint32_t, uint32_t value) override { limits.push_back(value); }
    bool findConference(uint32_t id, std::string& n) override
    {
        if (id != conferenceId) return false;
        n = "VOIP_1";
        return true;
    }
    RefObj::Ptr<DP::BaseStream> findStream(uint32_t cnf, uint32_t strm) override
    {
        // The map is keyed by the stream's id alone, so the conference is checked separately: a
        // right stream id with another conference gives null.
        auto it = streams.find(strm);
        return cnf == conferenceId && it != streams.end() ? it->second : nullptr;
    }
    void onNodeData(uint32_t, DP::Packets::P2PNodeData*) override { ++nodeData; }
    void onDCNodeData(const char* sender, uint32_t size, const uint8_t* bytes) override
    {
        // The text is built from the given size, so bytes after a zero are kept too.
        dcData.push_back(std::string(sender) + ":" + std::string(reinterpret_cast<const char*>(bytes), size));
    }

    uint32_t did, key;
    std::string name;
    bool running = true;
    bool ordinaryLinks = true;
    bool acceptLinks = true;
    uint32_t conferenceId = 1;
    // Stands for the server's announcements; nodeInfo reads it on each call, so a test must change
    // it before the handshake that should see the change.
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> nodes; // did -> (key, flags)
    std::map<uint32_t, DP::P2PProtocol*> links;
    DP::P2PProtocol* verdictLink = nullptr; // the link of the last success or failure report
    std::map<uint32_t, RefObj::Ptr<DP::BaseStream>> streams;
    int handshakes = 0, succeeded = 0, failed = 0, closed = 0, figures = 0, nodeData = 0;
    std::vector<uint32_t> limits;
    std::vector<std::string> dcData;
};

// A peer protocol that keeps the texts of its errors.
class RecordedP2P : public DP::P2PProtocol {
public:
    RecordedP2P(DP::P2PHost& host, Role role, std::vector<std::string>& errors)
        : P2PProtocol(host, role), m_errors(errors)
    {}
    void onIOError(ASIO::IOStream* s, uint32_t op, const ASIO::Error& e) override
    {
        // The text is stored first and the error then passed on, so the link still goes through
        // its normal error handling.
        m_errors.push_back(e.message);
        P2PProtocol::onIOError(s, op, e);
    }

private:
    // Refers to a list owned by the test fixture, which must outlive this link.
    std::vector<std::string>& m_errors;
};

class Loopback : public ASIO::IConnectionFactory {
public:
    ASIO::EventLoop loop{false};
    // Bound to loop, which must stay declared above it, because members are initialised in the
    // order of declaration.
    boost::asio::io_context& ctx = loop.ioContext();
    TestHost& acceptedHost;
    std::shared_ptr<ASIO::TCPAcceptor> acceptor;
    std::vector<std::shared_ptr<ASIO::Connection>> accepted;
    // Plain pointers for inspection, in the order in which the links were made; nothing in this
    // class deletes them.
    std::vector<RecordedP2P*> acceptedLinks;
    std::vector<std::string> acceptedErrors, connectingErrors;
    std::shared_ptr<ASIO::ClientConnection> client;
    RecordedP2P* clientLink = nullptr;
    std::function<void(RecordedP2P*)> tune;

    // tune adjusts every link before it starts (the first accepted one is made at once).
    explicit Loopback(TestHost& host, std::function<void(RecordedP2P*)> tune = {})
        : acceptedHost(host), tune(std::move(tune))
    {
        acceptor = std::make_shared<ASIO::TCPAcceptor>(this, ctx);
        // Port 0 lets the system choose a free port, so tests do not collide; localPort() tells
        // which one it is.
        acceptor->setEndpoint("127.0.0.1", 0);
        acceptor->open(false);
        acceptor->startAccept();
    }
    ~Loopback() override
    {
        acceptor->close();
        for (auto& c : accepted) c->close();
        if (client) client->close();
        // Runs what is still pending while the hosts' links and the error lists exist; a handler
        // run later would use destroyed members.
        TestSupport::drain(ctx);
    }
    ASIO::Connection* createConnection(void*) override
    {
        auto* link = new RecordedP2P(acceptedHost, DP::P2PProtocol::Accepted, acceptedErrors);
        if (tune) tune(link);
        acceptedLinks.push_back(link);
        return new ASIO::Connection(ctx, link, "P2PAccepted");
    }
    void onNewConnection(ASIO::Connection* c, void* context) override
    {
        // shared_from_this returns the base type, hence the cast. The stored pointer keeps the
        // connection available to the test after it has closed.
        accepted.push_back(std::static_pointer_cast<ASIO::Connection>(c->shared_from_this()));
        IConnectionFactory::onNewConnection(c, context);
    }
    // The connecting side dials the accepted host as (did, key).
    void dial(TestHost& host, uint32_t did, uint32_t key)
    {
        clientLink = new RecordedP2P(host, DP::P2PProtocol::Connecting, connectingErrors);
        // The peer's identity and the tuning must be set before connect starts the link, since the
        // hello is addressed with them.
        clientLink->setPeer(did, key);
        if (tune) tune(clientLink);
        client = std::make_shared<ASIO::ClientConnection>(loop, clientLink, "P2PConnecting");
        client->connect("127.0.0.1", acceptor->localPort(), 5);
    }
    bool pump(const std::function<bool()>& cond) { return TestSupport::pumpUntil(ctx, cond); }
    // Before dial there is no client, and the answer is false rather than closed.
    bool clientClosed() const { return client && client->state() == ASIO::IOStream::Closed; }
};

} // namespace DPTest

/*
 * Fronts one server connection: public calls and packet handlers look up a conference, node or
 * stream and pass the work to the part that holds it. Requests go down to the client, reports from
 * the server link go to conferences and streams, and link events from peers reach the path finder
 * and the connection manager; the event manager carries news to the listener. Lifetime rests on a
 * reference count: work queued by start, stop, disconnect and postHeld takes a reference first,
 * and dropping the last one posts the deletion. start and stop flip one flag under a mutex, and
 * stop ends its teardown on the loop.
 */
#include "DP/Net/SessionImpl.h"

#include "DP/Net/SessionMgr.h"

#include "DP/Net/Node.h"
#include "DP/Packets/ControlPackets.h"
#include "DP/Net/NodeDataImpl.h"
#include "DP/Net/NodeInfoImpl.h"
#include "DP/Net/QVStreamImpl.h"
#include "DP/Packets/P2PPackets.h"
#include "DP/BaseStream.h"
#include "DP/CSProtocol.h"
#include "DP/P2PProtocol.h"

#include "ASIO/ClientConnection.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"
#include "Utils/functions.h"

#include <future>

namespace DP::Net {

SessionImpl::SessionImpl(SessionMgr* owner, std::string name, ASIO::EventLoop& loop, const Options& options)
    : Session(options), m_owner(owner), m_name(std::move(name)), m_loop(loop)
{
    m_client = std::make_unique<Client>(*this);
    // The callback reads m_pathFinder when it runs, not when it is made, so it must not fire
    // before the constructor has created the path finder below.
    m_limits = std::make_unique<Limits>(20, [this](int32_t balance) {
        m_pathFinder->send2AllNodes(new Packets::P2PLimitsInfo(static_cast<uint32_t>(balance)));
    });
    m_cnfManager = std::make_unique<CnfManager>(*this);
    m_p2pConManager = std::make_unique<P2PConManager>(*this);
    m_pathFinder = std::make_unique<PathFinder>(*this);
    s_live.fetch_add(1);
    LOG_MA1("DP::Session::Session(%s)", m_name.c_str());
}

SessionImpl::~SessionImpl()
{
    // The parts go in the reverse of the order in which the constructor made them, and the live
    // count drops only once they are gone.
    m_pathFinder.reset();
    m_p2pConManager.reset();
    m_cnfManager.reset();
    m_limits.reset();
    m_client.reset();
    s_live.fetch_sub(1);
    LOG_MA1("DP::Session::~Session(%s)", m_name.c_str());
}

void SessionImpl::releaseRef()
{
    // fetch_sub gives the count from before, so 1 marks the last holder. From here on a new addRef
    // cannot save the session: the posted task deletes it without looking at the count again.
    if (m_refCount.fetch_sub(1) != 1) return;
    m_loop.post([this] {
        // The listener goes first, while the client still exists.
        m_eventMgr.detach();
        delete this;
    });
}

void SessionImpl::postHeld(std::function<void()> task)
{
    // Taken before the post, so the session cannot go away while the task waits in the queue.
    addRef();
    m_loop.post([this, task = std::move(task)] {
        // A task that throws gives its reference back too; the loop logs what it threw.
        struct Held {
            SessionImpl* session;
            ~Held() { session->releaseRef(); }
        } held{this};
        task();
    });
}

bool SessionImpl::callOnLoop(std::function<void()> fn, std::chrono::milliseconds limit)
{
    // On the loop's own thread fn must run directly: waiting there would block the very thread
    // that has to run it, until the limit ran out.
    if (m_loop.ioContext().get_executor().running_in_this_thread()) {
        fn();
        return true;
    }
    // Shared with the queued task, because after a time-out this function returns while the task
    // may still have to set the promise. If fn throws, set_value is skipped and the caller waits
    // out the limit and gets false.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ran = done->get_future();
    postHeld([fn = std::move(fn), done] {
        fn();
        done->set_value();
    });
    return ran.wait_for(limit) == std::future_status::ready;
}

bool SessionImpl::isStarted() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_started;
}

uint8_t SessionImpl::start(IEventListener* listener)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Test and set happen under one lock, so of two threads that call start together one gets
        // Done and the other Already. stop clears the flag, which lets a stopped session start
        // again.
        if (m_started) return Already;
        m_started = true;
    }
    // Set before the client starts, so that events raised by onStart find their listener.
    m_eventMgr.setListener(listener);
    addRef();
    m_loop.dispatch([this] {
        m_client->onStart();
        releaseRef();
    });
    return Done;
}

uint8_t SessionImpl::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A second stop, or one without a start, ends here and leaves the listener and the
        // connections alone. release relies on this, as it calls stop without knowing the state.
        if (!m_started) return NotPossible;
        m_started = false;
    }
    LOG_EVT("DP::Session::stop() ...");
    // From inside one of our own deliveries the wait would be on itself: the loop finishes it.
    m_eventMgr.detach([this](std::function<void()> finish) { postHeld(std::move(finish)); });
    addRef();
    m_loop.dispatch([this] {
        m_client->disconnect();
        releaseRef();
    });
    // Posted, not dispatched: when stop is called from a handler on the loop, that handler returns
    // before conferences, nodes and links are torn down.
    postHeld([this] { iosStop(); });
    return Done;
}

void SessionImpl::iosStop()
{
    LOG_DBG("DP::SessionImpl[%p]::iosStop()", static_cast<void*>(this));
    m_client->onStop();
    m_cnfManager->clearAll();
    m_pathFinder->clear();
    m_p2pConManager->clear();
    // The streams are gathered under the lock but closed after it. A close can lead a link to call
    // removeLink, which takes the same non-recursive mutex and also changes the set being walked.
    // The shared pointers keep each stream alive until its close; a stream whose last owner is
    // already gone is skipped.
    std::vector<std::shared_ptr<ASIO::IOStream>> open;
    {
        std::lock_guard<std::mutex> lock(m_linksMutex);
        for (Protocols::IProtocol* link : m_links)
            if (ASIO::IOStream* s = link->stream())
                if (auto held = s->weak_from_this().lock()) open.push_back(std::move(held));
    }
    for (auto& s : open) s->close();
}

void SessionImpl::addLink(Protocols::IProtocol* link)
{
    // The set holds bare pointers and owns nothing, so a link must call removeLink before it is
    // destroyed; iosStop calls into each one still listed. Adding a link twice has no further
    // effect.
    std::lock_guard<std::mutex> lock(m_linksMutex);
    m_links.insert(link);
}

void SessionImpl::removeLink(Protocols::IProtocol* link)
{
    std::lock_guard<std::mutex> lock(m_linksMutex);
    m_links.erase(link);
}

void SessionImpl::release(bool destroy)
{
    // The task takes no reference of its own but lives on the caller's, which is given up inside
    // it. The caller must therefore still hold that reference and must not drop it itself
    // afterwards.
    m_loop.post([this, destroy] {
        stop();
        if (m_owner) {
            m_owner->release(this, destroy);
        } else {
            // Without an owner nobody can park the session, so destroy makes no difference here.
            releaseRef();
        }
    });
}

bool SessionImpl::nodeInfo(uint32_t did, uint32_t& key, uint32_t& flags)
{
    RefObj::Ptr<Node> n = m_pathFinder->getNode(did, false);
    // A node with a use count below 1 is answered like an unknown one. On false, key and flags
    // keep what the caller had in them.
    if (!n || n->useCount() < 1) return false;
    key = n->key();
    flags = n->flags();
    return true;
}

bool SessionImpl::acceptHandshake(uint32_t peerDid, P2PProtocol* link)
{
    return m_p2pConManager->onHandShakeFinished(peerDid, link);
}

void SessionImpl::onLinkSucceeded(uint32_t peerDid, P2PProtocol* link)
{
    m_p2pConManager->onSuccessVP(peerDid, link);
}

void SessionImpl::onLinkFailed(uint32_t peerDid, P2PProtocol* link)
{
    m_p2pConManager->onFailVP(peerDid, link);
}

void SessionImpl::onLinkClosed(uint32_t peerDid, P2PProtocol* link)
{
    m_p2pConManager->onConnectionClosed(peerDid, link);
}

bool SessionImpl::isCurrentLink(uint32_t peerDid, P2PProtocol* link)
{
    RefObj::Ptr<Node> n = m_pathFinder->getNode(peerDid, false);
    // The test for a stream matters: a link without one and a node without a connection would both
    // give null and compare as equal.
    return n && link->stream() && n->connection() == link->stream();
}

void SessionImpl::onLinkFigures(uint32_t peerDid, P2PProtocol*)
{
    RefObj::Ptr<Node> n = m_pathFinder->getNode(peerDid, false);
    if (!n) return;
    // The server and the local node's map learn the link's new round-trip times.
    n->sendN2NInfo();
    m_pathFinder->onNodeP2PConnectionUpdated(*n);
}

void SessionImpl::onLimitsInfo(uint32_t peerDid, uint32_t value)
{
    if (RefObj::Ptr<Node> n = m_pathFinder->getNode(peerDid, false)) m_pathFinder->onLimitsInfo(*n, value);
}

bool SessionImpl::findConference(uint32_t conferenceId, std::string& name)
{
    RefObj::Ptr<Conference> c = m_cnfManager->findById(conferenceId);
    if (!c) return false;
    name = c->name();
    return true;
}

RefObj::Ptr<BaseStream> SessionImpl::findStream(uint32_t conferenceId, uint32_t streamId)
{
    return m_cnfManager->findStream(conferenceId, streamId);
}

void SessionImpl::onNodeData(uint32_t sender, Packets::P2PNodeData* packet)
{
    m_eventMgr.onNodeData(sender, RefObj::Ptr<Data>::adopt(new NodeDataImpl(*this, packet)));
}

void SessionImpl::onDCNodeData(const char* senderName, uint32_t size, const uint8_t* bytes)
{
    m_eventMgr.onDCNodeData(senderName, bytes, size);
}

std::shared_ptr<ASIO::IOStream> SessionImpl::openConnection(const std::string& host, uint32_t port,
                                                            const std::string& fingerprint,
                                                            const std::string& secondText, uint32_t connOptions,
                                                            NetworkManager::Kind kind, Protocols::IProtocol* protocol)
{
    // The fingerprint, the second text and the kind matter only to a network manager; the plain
    // connection below goes without them.
    if (NetworkManager* nm = networkManager())
        return nm->createConnection(host, port, fingerprint, secondText, connOptions, kind, m_loop, protocol);
    LOG_DBG("Open ClientConnection to %s:%u", host.c_str(), port);
    auto c = std::make_shared<ASIO::ClientConnection>(m_loop, protocol, "ClientConnection");
    // The cast keeps the low 16 bits, so port must be at most 65535: 70000 would dial 4464.
    c->connect(host, static_cast<uint16_t>(port), connOptions);
    return c;
}

std::shared_ptr<ASIO::IOStream> SessionImpl::openConnection(uint32_t address, uint32_t port,
                                                            const std::string& fingerprint,
                                                            const std::string& secondText, uint32_t connOptions,
                                                            NetworkManager::Kind kind, Protocols::IProtocol* protocol)
{
    char host[16];
    return openConnection(Utils::ipv4ToString(host, sizeof host, address), port, fingerprint, secondText, connOptions,
                          kind, protocol);
}

uint8_t SessionImpl::connectToServer(std::string host, uint32_t port, const char* nodeName, uint32_t connOptions)
{
    return m_client->connectToServer(std::move(host), port, nodeName, connOptions);
}

uint8_t SessionImpl::replaceServerConnection(ASIO::IOStream* oldConnection, std::weak_ptr<ASIO::IOStream> newConnection)
{
    m_client->replaceServerConnection(oldConnection, std::move(newConnection));
    return NotPossible;
}

bool SessionImpl::isConnected()
{
    return m_client->hasSrvConnection();
}

uint8_t SessionImpl::disconnect()
{
    addRef();
    m_loop.dispatch([this] {
        m_client->disconnect();
        releaseRef();
    });
    // Done says that the request was handed to the loop, not that the connection is already
    // closed. The same answer comes when there was no connection.
    return Done;
}

uint32_t SessionImpl::getMyNodeId()
{
    return m_client->getMyNodeId();
}

RefObj::Ptr<NodeInfo> SessionImpl::getNodeInfo(uint32_t nodeId)
{
    RefObj::Ptr<Node> n = m_pathFinder->getNode(nodeId, false);
    if (!n) return nullptr;
    return RefObj::Ptr<NodeInfo>::adopt(new NodeInfoImpl(*this, *n));
}

uint8_t SessionImpl::sendData2Node(uint32_t cnfId, uint32_t nodeId, const uint8_t* data, uint32_t size)
{
    RefObj::Ptr<Conference> c = m_cnfManager->findById(cnfId);
    // NotFound stands for an unknown conference as well as an unknown node; NotPossible means both
    // were found but the conference did not send.
    if (!c) return NotFound;
    RefObj::Ptr<Node> n = m_pathFinder->getNode(nodeId, false);
    if (!n) return NotFound;
    return c->sendData2Node(*n, data, size) ? Done : NotPossible;
}

uint8_t SessionImpl::sendDCNodeData(uint32_t cnfId, const char* target, const uint8_t* data, uint32_t size)
{
    RefObj::Ptr<Conference> c = m_cnfManager->findById(cnfId);
    if (!c) return NotFound;
    return c->sendDCNodeData(target, data, size) ? Done : NotPossible;
}

uint8_t SessionImpl::join2Conference(const char* name)
{
    // A std::string must not be built from a null pointer, so a null name becomes an empty one.
    return m_client->join2Conference(name ? name : "");
}

uint8_t SessionImpl::leaveConference(uint32_t cnfId)
{
    if (!m_cnfManager->findById(cnfId)) return NotFound;
    // Only passes the request to the client; this call does not take the conference out of the
    // manager itself.
    m_client->cnfLeave(cnfId);
    return Done;
}

uint8_t SessionImpl::startStream(uint32_t cnfId, uint32_t type, const char* name)
{
    // The connection is tested first, so without one the answer is NotPossible even for an unknown
    // conference.
    if (!isConnected()) return NotPossible;
    if (!m_cnfManager->findById(cnfId)) return NotFound;
    m_client->startStream(cnfId, type, name ? name : "");
    return Done;
}

uint8_t SessionImpl::stopStream(uint32_t cnfId, uint32_t strmId)
{
    if (!isConnected()) return NotPossible;
    RefObj::Ptr<Stream> s = m_cnfManager->findStream(cnfId, strmId);
    if (!s) return NotFound;
    // Only the stream's source may stop it: with n0 7 and local node 9 the answer is NotOwner and
    // nothing is sent.
    if (s->n0Id() != m_client->getMyNodeId()) return NotOwner;
    m_client->stopStream(cnfId, strmId);
    return Done;
}

bool SessionImpl::localIPv4(uint32_t& address)
{
    NetworkManager* nm = networkManager();
    // Without a network manager there is no answer, and address stays as the caller left it.
    if (!nm) return false;
    address = nm->getLocalIp(m_client->srvConnection().get());
    return true;
}

void SessionImpl::onWelcome(CSProtocol* link, uint32_t did, uint32_t key, uint32_t net)
{
    // The identity goes in before the connection is reported ready, so that whatever the client
    // starts then already sees the node's id and key.
    m_client->setIdentity(did, key, net);
    m_client->onConnectionReady(link->stream());
}

void SessionImpl::onServerLinkClosed(CSProtocol* link)
{
    m_client->onConnectionLost(link->stream());
}

bool SessionImpl::onNodeInfo(const Packets::NodeInfo& packet)
{
    RefObj::Ptr<Conference> c = m_cnfManager->findById(packet.conferenceId());
    // Here, as in the other bool handlers for conference packets below, false tells the server
    // link that the conference is unknown and the packet had no effect.
    if (!c) return false;
    c->onNodeInfo(packet);
    return true;
}

void SessionImpl::onCnfJoined(uint32_t conferenceId, const std::string& name, uint32_t attribute)
{
    m_cnfManager->createConference(conferenceId, name, attribute);
}

bool SessionImpl::onCnfLeave(uint32_t conferenceId, uint32_t nodeId)
{
    RefObj::Ptr<Conference> c = m_cnfManager->findById(conferenceId);
    if (!c) return false;
    c->onNodeLeave(nodeId);
    return true;
}

void SessionImpl::onCnfKicked(uint32_t conferenceId)
{
    // Closed before the event goes out, so a listener that reacts by asking for this conference
    // does not act on one that is still open.
    m_cnfManager->closeConference(conferenceId);
    m_eventMgr.onCnfKicked(conferenceId);
}

void SessionImpl::onCnfDeclined(const std::string& name, const std::string& reason)
{
    m_eventMgr.onCnfDeclined(name.c_str(), reason.c_str());
}

bool SessionImpl::onStrmStarted(const Packets::StrmStarted& packet)
{
    RefObj::Ptr<Conference> c = m_cnfManager->findById(packet.conferenceId());
    if (!c) return false;
    c->onStrmStarted(packet.streamId(), packet.streamType(), packet.name(), packet.n0());
    return true;
}

CSHost::Lookup SessionImpl::onStrmJoined(const Packets::StrmJoined& packet)
{
    RefObj::Ptr<Conference> c = m_cnfManager->findById(packet.conferenceId());
    // Two separate answers let the link tell an unknown conference from an unknown stream in a
    // known one.
    if (!c) return Lookup::NoConference;
    RefObj::Ptr<Stream> s = c->getStream(packet.streamId());
    if (!s) return Lookup::NoStream;
    s->onStrmJoined(packet);
    return Lookup::Done;
}

bool SessionImpl::onStrmStoped(uint32_t conferenceId, uint32_t streamId)
{
    RefObj::Ptr<Conference> c = m_cnfManager->findById(conferenceId);
    if (!c) return false;
    // True speaks for the conference alone: whether the stream existed is not reported.
    c->removeStream(streamId);
    return true;
}

bool SessionImpl::onStrmInfo(const Packets::StrmInfo& packet)
{
    RefObj::Ptr<Conference> c = m_cnfManager->findById(packet.conferenceId());
    if (!c) return false;
    RefObj::Ptr<Stream> s = c->getStream(packet.streamId());
    // Info may come for a stream that was not announced yet. The packet carries the same four
    // values as a start, so the stream is made from them and then takes the info like a known one.
    // onStrmStarted must return a stream here, since the result is used without a test.
    if (!s) s = c->onStrmStarted(packet.streamId(), packet.streamType(), packet.name(), packet.n0());
    s->onStrmInfo(packet);
    return true;
}

void SessionImpl::onStrmDeclined(uint32_t conferenceId, const std::string& name, const std::string& reason)
{
    m_eventMgr.onStrmDeclined(conferenceId, name.c_str(), reason.c_str());
}

void SessionImpl::onN2NInfo(const Packets::N2NInfo& packet)
{
    // The figures are filed with the node that reported them, under the peer they concern; a
    // report from an unknown node is dropped.
    if (RefObj::Ptr<Node> n = m_pathFinder->getNode(packet.reporter(), false))
        n->n2n().update(packet.peer(), packet.balance(), packet.connected(), packet.minRtt(), packet.avgRtt(),
                        packet.maxRtt());
}

QVStream* SessionImpl::getQVStream(uint32_t cnfId, uint32_t strmId)
{
    // Null has three causes: no server connection, an unknown stream or one of the wrong type. The
    // last two are logged, the first is not.
    if (!isConnected()) return nullptr;
    RefObj::Ptr<Stream> s = m_cnfManager->findStream(cnfId, strmId);
    if (!s) {
        LOG_WRN("DP::Stream %u:%u not found", cnfId, strmId);
        return nullptr;
    }
    // The handle made below is meant for type 2 alone, so the type is tested before one is
    // created.
    if (s->type() != 2) {
        LOG_PNC("DP::Stream %u:%u is not a Qorvane stream (stream type is %u)", cnfId, strmId, s->type());
        return nullptr;
    }
    return new QVStreamImpl(*this, *s);
}

} // namespace DP::Net

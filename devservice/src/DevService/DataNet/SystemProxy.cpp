#include "DevService/DataNet/SystemProxy.h"

#include "DevService/DataNet/Link.h"
#include "DevService/DataNet/Server.h"

#include "DP/Packets/BasePackets.h"
#include "DP/Packets/Factory.h"
#include "DP/Packets/P2PPackets.h"
#include "DP/Packets/StaticPacket.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace DevService::DataNet {

namespace asio = boost::asio;
namespace P = DP::Packets;
namespace T = DP::Packets::Type;

namespace {

// Reasons of P2PStrmDecline.
constexpr uint32_t kNoCapacity = 2;
constexpr uint32_t kStreamClosed = 3;

} // namespace

SystemProxy::SystemProxy(Server& server, NodeRecord node)
    : m_server(server),
      m_node(std::move(node)),
      m_listener(server.host().io(), server.host().options().host, server.settings().proxyPort, "system proxy",
                 server.host().options().acceptBackoff, [this](asio::ip::tcp::socket s) { accepted(std::move(s)); })
{
    m_node.localIPv4 = asio::ip::make_address_v4(server.host().options().host).to_uint();
    m_node.inetIPv4 = m_node.localIPv4;
    m_node.p2pPort = m_listener.port();
}

SystemProxy::~SystemProxy() = default;

void SystemProxy::close()
{
    m_listener.close();
    auto links = std::move(m_links);
    for (auto& [raw, link] : links) link->close("server stopped");
}

void SystemProxy::accepted(asio::ip::tcp::socket socket)
{
    auto link =
        std::make_shared<Link>(std::move(socket), &P::makeP2PPacket, "system proxy link", m_server.settings().limits);
    link->setDelay(m_delay);
    m_links[link.get()] = link;
    link->start([this](Link& l, const P::BasePacket& p) { onPacket(l, p); },
                [this](Link& l, const std::string& reason) {
                    m_server.noteClosed(reason);
                    auto keep = m_links[&l];
                    m_links.erase(&l);
                    if (!l.node) return;
                    auto it = m_byNode.find(l.node);
                    if (it != m_byNode.end() && it->second.lock().get() == &l) m_byNode.erase(it);
                    for (auto& [key, relay] : m_relays) {
                        relay.subscribers.erase(l.node);
                        if (relay.n0 == l.node) relay.subscribed = relay.joined = false;
                    }
                });
}

bool SystemProxy::member(uint32_t conferenceId, uint32_t did) const
{
    const ConferenceRecord* cnf = m_server.findConference(conferenceId);
    return cnf && cnf->members.count(did);
}

std::shared_ptr<Link> SystemProxy::linkOf(uint32_t did) const
{
    auto it = m_byNode.find(did);
    if (it == m_byNode.end()) return nullptr;
    auto l = it->second.lock();
    return l && l->open() ? l : nullptr;
}

void SystemProxy::onPacket(Link& link, const P::BasePacket& packet)
{
    const uint32_t type = packet.type();
    switch (type) {
    case T::KeepAlive:
    case T::Pong:
    case T::Ready: return;
    case T::Bye: return link.close("Bye");
    case T::Ping: return link.send(P::Pong(static_cast<const P::Ping&>(packet).clock()));
    case T::P2PHello: return onHello(link, packet);
    case T::StartTLS:
        // A node that checks the proxy's certificate switches to TLS first.
        if (link.node || link.secured()) throw std::runtime_error("StartTLS after P2PHello");
        return link.startTls(m_server.host().tls(), [] {});
    default: break;
    }
    if (!link.node) throw std::runtime_error("packet " + std::to_string(type) + " before P2PHello");
    switch (type) {
    case T::P2PStrmSubscribe: return onSubscribe(link, packet);
    case T::P2PStrmUnSubscribe: {
        const auto& p = static_cast<const P::StreamPacket&>(packet);
        auto it = m_relays.find({p.conferenceId(), p.streamId()});
        if (it != m_relays.end()) it->second.subscribers.erase(link.node);
        return;
    }
    case T::P2PStrmSubscribed: {
        const auto& p = static_cast<const P::P2PStrmSubscribed&>(packet);
        auto it = m_relays.find({p.conferenceId(), p.streamId()});
        if (it == m_relays.end() || it->second.n0 != link.node) return;
        // What N0 sends from here on is its state from the start.
        for (auto& [did, sub] : it->second.subscribers) sub.awaitingState = false;
        if (it->second.joined) return;
        it->second.joined = true;
        ConferenceRecord* cnf = m_server.findConference(p.conferenceId());
        if (!cnf) return;
        auto s = cnf->streams.find(p.streamId());
        if (s != cnf->streams.end()) m_server.streamJoined(*cnf, s->second, link.node, m_node.did, 1, p.delay());
        return;
    }
    case T::P2PStrmDecline: {
        const auto& p = static_cast<const P::StreamPacket&>(packet);
        auto it = m_relays.find({p.conferenceId(), p.streamId()});
        if (it != m_relays.end() && it->second.n0 == link.node) it->second.subscribed = false;
        return;
    }
    case T::P2PStrmData: return onData(link, packet);
    case T::P2PStrmRData: {
        const auto& p = static_cast<const P::P2PStrmRData&>(packet);
        if (p.sender() != link.node)
            throw std::runtime_error("reliable data from " + std::to_string(p.sender()) + " on the link of " +
                                     std::to_string(link.node));
        auto it = m_relays.find({p.conferenceId(), p.streamId()});
        if (it == m_relays.end() || !member(p.conferenceId(), link.node)) return;
        // Without N0's link the packet is dropped; its sender resends what stays unacknowledged.
        if (auto n0 = linkOf(it->second.n0)) n0->send(packet);
        return;
    }
    case T::P2PStrmRDataAck: {
        const auto& p = static_cast<const P::P2PStrmRDataAck&>(packet);
        auto it = m_relays.find({p.conferenceId(), p.streamId()});
        if (it == m_relays.end() || it->second.n0 != link.node) return;
        if (auto to = linkOf(p.sender())) to->send(packet);
        return;
    }
    case T::P2PStrmPing: {
        const auto& p = static_cast<const P::P2PStrmPing&>(packet);
        return link.send(P::P2PStrmPong(p.conferenceId(), p.streamId(), p.time()));
    }
    case T::P2PNodeData: {
        const auto& p = static_cast<const P::P2PNodeData&>(packet);
        if (p.sender() != link.node) throw std::runtime_error("node data from another node");
        ConferenceRecord* cnf = m_server.findConference(p.conferenceId());
        if (!cnf || !cnf->members.count(p.sender()) || !cnf->members.count(p.addressed())) return;
        if (auto to = linkOf(p.addressed())) to->send(packet);
        return;
    }
    case T::P2PStrmPong:
    case T::P2PStrmStat:
    case T::P2PStrmDataAck:
    case T::P2PLimitsInfo:
    case T::P2PDCNodeData: return;
    default: throw std::runtime_error("Unknown how to apply packet " + std::to_string(type));
    }
}

void SystemProxy::onHello(Link& link, const P::BasePacket& packet)
{
    const auto& hello = static_cast<const P::P2PHello&>(packet);
    if (link.node) throw std::runtime_error("second P2PHello");
    if (hello.dstDid() != m_node.did || hello.dstKey() != m_node.key)
        throw std::runtime_error("P2PHello addressed to " + std::to_string(hello.dstDid()) + ", not to this node");
    const NodeRecord* peer = m_server.findNode(hello.srcDid());
    if (!peer || peer->flags & 2 || peer->key != hello.srcKey())
        throw std::runtime_error("P2PHello from node " + std::to_string(hello.srcDid()) +
                                 " with a key it was not given");
    // A node keeps the link it came with: another hello in its name is refused while that link lives.
    if (linkOf(peer->did))
        throw std::runtime_error("P2PHello from node " + std::to_string(peer->did) + ", which has a link already");
    link.node = peer->did;
    m_byNode[peer->did] = link.shared_from_this();
    link.send(P::P2PWelcome(peer->did, peer->key, m_node.did, m_node.key));
    linked(peer->did);
}

void SystemProxy::linked(uint32_t did)
{
    for (auto& [key, relay] : m_relays)
        if (relay.n0 == did && relay.sourceJoined && !relay.subscribed) subscribe(key, relay);
}

void SystemProxy::subscribe(const Key& key, Relay& relay)
{
    auto n0 = linkOf(relay.n0);
    if (!n0 || !relay.sourceJoined) return;
    relay.subscribed = true;
    n0->send(P::P2PStrmSubscribe(key.first, key.second, 0));
}

void SystemProxy::onSubscribe(Link& link, const P::BasePacket& packet)
{
    const auto& p = static_cast<const P::P2PStrmSubscribe&>(packet);
    auto it = m_relays.find({p.conferenceId(), p.streamId()});
    if (it == m_relays.end() || it->second.n0 == link.node || !member(p.conferenceId(), link.node))
        return link.send(P::P2PStrmDecline(p.conferenceId(), p.streamId(), kStreamClosed));
    if (m_budget == 0) return link.send(P::P2PStrmDecline(p.conferenceId(), p.streamId(), kNoCapacity));
    Relay& relay = it->second;
    Subscriber& sub = relay.subscribers[link.node] = Subscriber{};
    link.send(P::P2PStrmSubscribed(p.conferenceId(), p.streamId(), 0xFFFFFFFFu, 1, 0));
    // A late subscriber: N0 sends its stored state to a fresh subscription.
    if (relay.joined && relay.lastIndex)
        if (auto n0 = linkOf(relay.n0)) {
            sub.awaitingState = true;
            n0->send(P::P2PStrmUnSubscribe(p.conferenceId(), p.streamId()));
            n0->send(P::P2PStrmSubscribe(p.conferenceId(), p.streamId(), 0));
        }
}

void SystemProxy::onData(Link& link, const P::BasePacket& packet)
{
    const auto& p = static_cast<const P::P2PStrmData&>(packet);
    auto it = m_relays.find({p.conferenceId(), p.streamId()});
    if (it == m_relays.end() || it->second.n0 != link.node)
        return link.send(P::P2PStrmUnSubscribe(p.conferenceId(), p.streamId()));
    Relay& relay = it->second;
    const uint32_t index = p.index();
    relay.lastIndex = std::max(relay.lastIndex, index);
    if (m_drops > 0) {
        --m_drops;
        return;
    }
    for (auto& [did, sub] : relay.subscribers) {
        if (sub.awaitingState) continue;
        if (index && index <= sub.last) continue; // had it, before N0 sent its state again
        if (index) sub.last = index;
        if (auto to = linkOf(did)) to->send(packet);
    }
}

void SystemProxy::streamStarted(const ConferenceRecord& cnf, const StreamRecord& stream)
{
    const Key key{cnf.id, stream.id};
    Relay& relay = m_relays[key];
    relay.n0 = stream.n0;
}

void SystemProxy::sourceJoined(const ConferenceRecord& cnf, uint32_t streamId)
{
    auto it = m_relays.find({cnf.id, streamId});
    if (it == m_relays.end() || it->second.sourceJoined) return;
    it->second.sourceJoined = true;
    if (!it->second.subscribed) subscribe(it->first, it->second);
}

void SystemProxy::streamStopped(const ConferenceRecord& cnf, uint32_t streamId)
{
    m_relays.erase({cnf.id, streamId});
}

void SystemProxy::nodeLeft(const ConferenceRecord& cnf, uint32_t did)
{
    for (auto& [key, relay] : m_relays)
        if (key.first == cnf.id) relay.subscribers.erase(did);
}

void SystemProxy::nodeGone(uint32_t did)
{
    if (auto l = linkOf(did)) l->close("node left the server");
}

void SystemProxy::setBudget(uint32_t budget)
{
    const bool raised = m_budget == 0 && budget > 0;
    m_budget = budget;
    if (!raised) return;
    for (auto& [did, weak] : m_byNode)
        if (auto l = weak.lock(); l && l->open()) l->send(P::P2PLimitsInfo(budget));
}

void SystemProxy::setDelay(std::chrono::milliseconds delay)
{
    m_delay = delay;
    for (auto& [raw, link] : m_links) link->setDelay(delay);
}

} // namespace DevService::DataNet

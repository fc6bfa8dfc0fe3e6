#include "DevService/DataNet/Server.h"

#include "DevService/CertFingerprint.h"
#include "DevService/DataNet/Link.h"
#include "DevService/DataNet/SystemProxy.h"

#include "DP/Packets/BasePackets.h"
#include "DP/Packets/ControlPackets.h"
#include "DP/Packets/Factory.h"
#include "DP/Packets/StaticPacket.h"

#include <boost/asio/steady_timer.hpp>

#include <random>
#include <stdexcept>

namespace DevService::DataNet {

namespace asio = boost::asio;
namespace P = DP::Packets;
namespace T = DP::Packets::Type;

namespace {

// The stages of a client link, kept beside it.
enum : uint32_t { AwaitingTls = 0, Ready = 1, Welcomed = 2 };
// The first of the networks of one node each (Settings::ownNetworks): the node id is added.
constexpr uint32_t kOwnNetworks = 0x0D000000;

// The control packets, and Connect, which a client sends a server it reached directly.
P::BasePacket* makeServerPacket(uint32_t type, uint32_t bodySize)
{
    if (type == T::Connect) return new P::Connect(0, 0);
    return P::makeControlPacket(type, bodySize);
}

} // namespace

bool Server::Decline::take(std::string& out)
{
    if (count <= 0) return false;
    --count;
    out = reason;
    return true;
}

Server::Server(DevService::Server& host, Settings settings)
    : m_host(host),
      m_settings(settings),
      m_listener(host.io(), host.options().host, settings.port, "data network", host.options().acceptBackoff,
                 [this](asio::ip::tcp::socket s) { accepted(std::move(s)); }),
      m_nextNode(settings.firstNodeId),
      m_nextConference(settings.firstConferenceId)
{
    NodeRecord proxy;
    proxy.did = m_nextNode++;
    proxy.key = newKey();
    proxy.net = m_settings.proxyNet;
    proxy.flags = 2;
    proxy.name = "SystemProxy";
    proxy.certFingerprint = certificateSha1(host.certs().serverCertPath());
    m_proxy = std::make_unique<SystemProxy>(*this, proxy);
    m_nodes[proxy.did] = m_proxy->node();
}

Server::~Server()
{
    m_host.call([this] {
        m_listener.close();
        m_proxy->close();
        auto links = std::move(m_links);
        for (auto& [raw, link] : links) link->close("server stopped");
    });
}

uint16_t Server::proxyPort() const
{
    return m_proxy->port();
}

uint32_t Server::newKey()
{
    // A node proves with its KEY that it is the node the server welcomed: not guessable.
    std::random_device random;
    uint32_t k = 0;
    while (k == 0) k = random();
    return k;
}

void Server::accepted(asio::ip::tcp::socket socket)
{
    auto link = std::make_shared<Link>(std::move(socket), &makeServerPacket, "data network link", m_settings.limits);
    link->setDelay(m_delay);
    m_links[link.get()] = link;
    link->stage = AwaitingTls;
    // Ready in the clear unless StartTLS comes first.
    auto timer = std::make_shared<asio::steady_timer>(m_host.io(), m_settings.startTlsWindow);
    std::weak_ptr<Link> weak = link;
    timer->async_wait([weak, timer](const boost::system::error_code& ec) {
        auto l = weak.lock();
        if (ec || !l || !l->open() || l->stage != AwaitingTls) return;
        l->stage = Ready;
        l->send(*P::StaticPacket::ready());
    });
    link->start([this](Link& l, const P::BasePacket& p) { onPacket(l, p); },
                [this](Link& l, const std::string& reason) {
                    noteClosed(reason);
                    onClosed(l);
                });
}

void Server::noteClosed(const std::string& reason)
{
    m_closeReasons.push_back(reason);
}

void Server::onPacket(Link& link, const P::BasePacket& packet)
{
    const uint32_t type = packet.type();
    switch (type) {
    case T::KeepAlive: return;
    case T::Bye: return link.close("Bye");
    case T::Ping: return link.send(P::Pong(static_cast<const P::Ping&>(packet).clock()));
    case T::Pong: return;
    case T::Connect: return; // this server is the target
    case T::StartTLS:
        if (link.stage != AwaitingTls || link.secured()) throw std::runtime_error("StartTLS after Ready");
        link.stage = Ready;
        link.startTls(m_host.tls(), [&link] { link.send(*P::StaticPacket::ready()); });
        return;
    default: break;
    }
    if (link.stage == AwaitingTls) link.stage = Ready; // a client that speaks first gets no Ready
    if (type == T::Hello) {
        if (link.stage == Welcomed) throw std::runtime_error("second Hello");
        return onHello(link, packet);
    }
    if (link.stage != Welcomed) throw std::runtime_error("packet " + std::to_string(type) + " before Hello");
    NodeRecord* node = findNode(link.node);
    if (!node) throw std::runtime_error("link without node");
    switch (type) {
    case T::CnfJoin: return onJoin(link, *node, packet);
    case T::CnfLeave: return onLeave(*node, packet);
    case T::StrmStart: return onStreamStart(link, *node, packet);
    case T::StrmJoined: return onStreamJoined(*node, packet);
    case T::StrmStoped: return onStreamStopped(*node, packet);
    case T::N2NInfo: {
        const auto& info = static_cast<const P::N2NInfo&>(packet);
        if (info.reporter() != node->did) throw std::runtime_error("N2NInfo for another node");
        for (auto& [id, cnf] : m_conferences)
            if (cnf.members.count(node->did)) broadcast(cnf, packet, node->did);
        return;
    }
    default: throw std::runtime_error("Unknown how to apply packet " + std::to_string(type));
    }
}

void Server::onHello(Link& link, const P::BasePacket& packet)
{
    const auto& hello = static_cast<const P::Hello&>(packet);
    std::string reason;
    if (m_helloDecline.take(reason)) return link.sendAndClose(P::HelloDeclined(reason));
    NodeRecord node;
    node.did = m_nextNode++;
    node.key = newKey();
    node.name = hello.nodeName();
    node.flags = hello.nodeFlags() & ~2u; // only the server makes a system proxy
    node.localIPv4 = hello.localIPv4();
    node.inetIPv4 = link.peerIPv4();
    node.p2pPort = hello.p2pPort();
    node.net = m_settings.ownNetworks ? kOwnNetworks + node.did : m_settings.defaultNet;
    for (const auto& [prefix, net] : m_networks)
        if (node.name.rfind(prefix, 0) == 0) node.net = net;
    node.link = link.shared_from_this();
    link.node = node.did;
    link.stage = Welcomed;
    m_nodes[node.did] = node;
    link.send(P::Welcome(node.did, node.key, node.net));
}

void Server::sendNodeInfo(Link& to, const ConferenceRecord& cnf, const NodeRecord& node)
{
    P::NodeInfo info(node.did, cnf.id);
    info.addCStr(1, node.name);
    info.addUInt32(2, node.flags);
    const NodeRecord* reader = findNode(to.node);
    if (node.did == to.node || node.did == m_proxy->node().did || (reader && reader->net == node.net))
        info.addUInt32(3, node.key);
    info.addUInt32(4, node.net);
    info.addUInt32(5, node.inetIPv4);
    info.addUInt32(6, node.localIPv4);
    info.addUInt16(7, node.p2pPort);
    info.addUInt32(12, node.did);
    if (!node.certFingerprint.empty()) info.addCStr(15, node.certFingerprint);
    to.send(info);
}

void Server::sendStreamInfo(Link& to, const ConferenceRecord& cnf, const StreamRecord& stream)
{
    P::StrmInfo info(cnf.id, stream.id, stream.type, stream.n0);
    info.addCStr(1, stream.name);
    for (const auto& [ln, entry] : stream.tree) info.addSNMEntry(9, entry);
    to.send(info);
}

void Server::onJoin(Link& link, NodeRecord& node, const P::BasePacket& packet)
{
    const std::string name = static_cast<const P::CnfJoin&>(packet).name();
    std::string reason;
    if (m_joinDecline.take(reason)) return link.send(P::CnfDeclined(name, reason));
    if (m_settings.openOnly && !m_open.count(name)) return link.send(P::CnfDeclined(name, "no such conference"));
    ConferenceRecord* cnf = nullptr;
    for (auto& [id, c] : m_conferences)
        if (c.name == name) cnf = &c;
    if (!cnf) {
        const uint32_t id = m_nextConference++;
        cnf = &m_conferences[id];
        cnf->id = id;
        cnf->name = name;
        cnf->members.insert(m_proxy->node().did);
    }
    if (cnf->members.count(node.did)) return link.send(P::CnfDeclined(name, "already joined"));
    cnf->members.insert(node.did);
    link.send(P::CnfJoined(cnf->id, node.did, cnf->name));
    for (uint32_t member : cnf->members)
        if (const NodeRecord* m = findNode(member)) sendNodeInfo(link, *cnf, *m);
    for (const auto& [sid, stream] : cnf->streams) sendStreamInfo(link, *cnf, stream);
    for (uint32_t member : cnf->members)
        if (member != node.did)
            if (auto other = linkOf(member)) sendNodeInfo(*other, *cnf, node);
}

void Server::onLeave(NodeRecord& node, const P::BasePacket& packet)
{
    const auto& leave = static_cast<const P::CnfLeave&>(packet);
    if (leave.nodeId() != node.did) throw std::runtime_error("CnfLeave for another node");
    ConferenceRecord* cnf = findConference(leave.conferenceId());
    if (!cnf || !cnf->members.count(node.did)) return;
    if (auto l = linkOf(node.did)) l->send(P::CnfKicked(cnf->id));
    removeMember(*cnf, node.did);
}

void Server::removeMember(ConferenceRecord& cnf, uint32_t did)
{
    std::vector<uint32_t> own;
    for (const auto& [sid, stream] : cnf.streams)
        if (stream.n0 == did) own.push_back(sid);
    for (uint32_t sid : own) stopStream(cnf, sid);
    cnf.members.erase(did);
    for (auto& [sid, stream] : cnf.streams) stream.tree.erase(did);
    m_proxy->nodeLeft(cnf, did);
    broadcast(cnf, P::CnfLeave(cnf.id, did));
}

void Server::onStreamStart(Link& link, NodeRecord& node, const P::BasePacket& packet)
{
    const auto& start = static_cast<const P::StrmStart&>(packet);
    ConferenceRecord* cnf = findConference(start.conferenceId());
    const std::string name = start.name();
    std::string reason;
    if (!cnf || !cnf->members.count(node.did))
        reason = "not a member of the conference";
    else if (m_streamDecline.take(reason)) {
    } else {
        for (const auto& [sid, s] : cnf->streams)
            if (s.name == name) reason = "stream exists";
    }
    if (!reason.empty()) return link.send(P::StrmDeclined(start.conferenceId(), name, reason));
    StreamRecord& stream = cnf->streams[cnf->nextStream];
    stream.id = cnf->nextStream++;
    stream.type = start.streamType();
    stream.name = name;
    stream.n0 = node.did;
    broadcast(*cnf, P::StrmStarted(stream.id, cnf->id, stream.type, stream.n0, stream.name));
    m_proxy->streamStarted(*cnf, stream);
}

void Server::onStreamJoined(NodeRecord& node, const P::BasePacket& packet)
{
    const auto& joined = static_cast<const P::StrmJoined&>(packet);
    ConferenceRecord* cnf = findConference(joined.conferenceId());
    if (!cnf || !cnf->members.count(node.did)) return;
    auto it = cnf->streams.find(joined.streamId());
    if (it == cnf->streams.end()) return;
    const uint32_t ln = joined.ln() ? joined.ln() : node.did;
    if (ln != node.did) throw std::runtime_error("StrmJoined for another node");
    streamJoined(*cnf, it->second, joined.sn(), ln, joined.level(), joined.delay());
    if (ln == it->second.n0) m_proxy->sourceJoined(*cnf, it->first);
}

void Server::streamJoined(ConferenceRecord& cnf, StreamRecord& stream, uint32_t sn, uint32_t ln, int32_t level,
                          uint32_t delay)
{
    stream.tree[ln] = {ln, sn, static_cast<uint32_t>(level), delay};
    broadcast(cnf, P::StrmJoined(stream.id, cnf.id, sn, ln, level, delay));
}

void Server::onStreamStopped(NodeRecord& node, const P::BasePacket& packet)
{
    const auto& stop = static_cast<const P::StrmStoped&>(packet);
    ConferenceRecord* cnf = findConference(stop.conferenceId());
    if (!cnf) return;
    auto it = cnf->streams.find(stop.streamId());
    if (it == cnf->streams.end()) return;
    if (it->second.n0 != node.did) throw std::runtime_error("StrmStoped for a stream of another node");
    stopStream(*cnf, stop.streamId());
}

void Server::stopStream(ConferenceRecord& cnf, uint32_t streamId)
{
    m_proxy->streamStopped(cnf, streamId);
    cnf.streams.erase(streamId);
    broadcast(cnf, P::StrmStoped(cnf.id, streamId));
}

void Server::onClosed(Link& link)
{
    auto keep = m_links[&link];
    m_links.erase(&link);
    if (!link.node) return;
    const uint32_t did = link.node;
    for (auto& [id, cnf] : m_conferences)
        if (cnf.members.count(did)) removeMember(cnf, did);
    m_nodes.erase(did);
    m_proxy->nodeGone(did);
}

void Server::broadcast(const ConferenceRecord& cnf, const P::BasePacket& packet, uint32_t except)
{
    for (uint32_t member : cnf.members)
        if (member != except)
            if (auto l = linkOf(member)) l->send(packet);
}

std::shared_ptr<Link> Server::linkOf(uint32_t did)
{
    auto it = m_nodes.find(did);
    if (it == m_nodes.end()) return nullptr;
    auto l = it->second.link.lock();
    return l && l->open() ? l : nullptr;
}

NodeRecord* Server::findNode(uint32_t did)
{
    auto it = m_nodes.find(did);
    return it == m_nodes.end() ? nullptr : &it->second;
}

ConferenceRecord* Server::findConference(uint32_t id)
{
    auto it = m_conferences.find(id);
    return it == m_conferences.end() ? nullptr : &it->second;
}

const ConferenceRecord* Server::findConference(uint32_t id) const
{
    auto it = m_conferences.find(id);
    return it == m_conferences.end() ? nullptr : &it->second;
}

void Server::openConference(const std::string& name, bool open)
{
    m_host.call([&] {
        if (open)
            m_open.insert(name);
        else
            m_open.erase(name);
    });
}

void Server::declineHellos(const std::string& reason, int count)
{
    m_host.call([&] { m_helloDecline = {reason, count}; });
}

void Server::declineJoins(const std::string& reason, int count)
{
    m_host.call([&] { m_joinDecline = {reason, count}; });
}

void Server::declineStreams(const std::string& reason, int count)
{
    m_host.call([&] { m_streamDecline = {reason, count}; });
}

void Server::kick(uint32_t conferenceId, uint32_t nodeId)
{
    m_host.call([&] {
        ConferenceRecord* cnf = findConference(conferenceId);
        if (!cnf || !cnf->members.count(nodeId)) return;
        if (auto l = linkOf(nodeId)) l->send(P::CnfKicked(cnf->id));
        removeMember(*cnf, nodeId);
    });
}

void Server::sessionLeft(const std::string& name, uint32_t session)
{
    const std::string prefix = std::to_string(session) + ":";
    m_host.call([&] {
        for (auto& [id, cnf] : m_conferences) {
            if (cnf.name != name) continue;
            std::vector<uint32_t> gone;
            for (uint32_t member : cnf.members)
                if (const NodeRecord* n = findNode(member); n && n->name.rfind(prefix, 0) == 0) gone.push_back(member);
            for (uint32_t did : gone) {
                if (auto l = linkOf(did)) l->send(P::CnfKicked(cnf.id));
                removeMember(cnf, did);
            }
        }
    });
}

void Server::setNetwork(const std::string& prefix, uint32_t net)
{
    m_host.call([&] { m_networks.emplace_back(prefix, net); });
}

void Server::setDelay(std::chrono::milliseconds delay)
{
    m_host.call([&] {
        m_delay = delay;
        for (auto& [raw, link] : m_links) link->setDelay(delay);
        m_proxy->setDelay(delay);
    });
}

void Server::sendRaw(uint32_t nodeId, const std::string& bytes)
{
    m_host.call([&] {
        if (auto l = linkOf(nodeId)) l->sendRaw(bytes);
    });
}

void Server::setProxyBudget(uint32_t budget)
{
    m_host.call([&] { m_proxy->setBudget(budget); });
}

void Server::dropStreamData(int count)
{
    m_host.call([&] { m_proxy->dropStreamData(count); });
}

std::vector<NodeRecord> Server::nodes() const
{
    return const_cast<Server*>(this)->m_host.call([this] {
        std::vector<NodeRecord> out;
        for (const auto& [id, n] : m_nodes) out.push_back(n);
        return out;
    });
}

std::vector<ConferenceRecord> Server::conferences() const
{
    return const_cast<Server*>(this)->m_host.call([this] {
        std::vector<ConferenceRecord> out;
        for (const auto& [id, c] : m_conferences) out.push_back(c);
        return out;
    });
}

NodeRecord Server::proxyNode() const
{
    return m_proxy->node();
}

std::vector<std::string> Server::closeReasons() const
{
    return const_cast<Server*>(this)->m_host.call([this] { return m_closeReasons; });
}

} // namespace DevService::DataNet

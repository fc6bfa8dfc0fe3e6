#include "DP/Net/Node.h"

#include "DP/Net/CnfManager.h"
#include "DP/Net/Stream.h"
#include "DP/Net/P2PConManager.h"
#include "DP/Net/PathFinder.h"
#include "DP/Net/SessionImpl.h"

#include "ASIO/EventLoop.h"
#include "ASIO/IOStream.h"
#include "DP/P2PProtocol.h"
#include "DP/Packets/ControlPackets.h"
#include "Log/Log.h"
#include "Utils/Format.h"

namespace DP::Net {

namespace {

std::string dotted(uint32_t ip)
{
    return Utils::format("%u.%u.%u.%u", ip >> 24, (ip >> 16) & 0xFF, (ip >> 8) & 0xFF, ip & 0xFF);
}

P2PProtocol* linkOf(ASIO::IOStream* connection)
{
    return connection ? dynamic_cast<P2PProtocol*>(connection->protocol()) : nullptr;
}

} // namespace

Node::Node(SessionImpl& session, uint32_t nodeId)
    : BaseNode(nodeId, 0),
      m_session(session),
      m_connectTimer(ASIO::Timer::Ptr::adopt(new ASIO::Timer(session.loop().ioContext()))),
      m_statTimer(ASIO::Timer::Ptr::adopt(new ASIO::Timer(session.loop().ioContext())))
{}

Node::~Node()
{
    m_connectTimer->stop();
    m_statTimer->stop();
}

void Node::applyEntry(const Packets::KVPacket::Iterator& it)
{
    using K = Packets::KVPacket;
    const uint32_t type = it.type();
    switch (it.name()) {
    case 4:
        if (type == K::KVT_UINT32) m_netId = it.getUInt32();
        break;
    case 5:
        if (type == K::KVT_UINT32) m_inetIp = it.getUInt32();
        break;
    case 6:
        if (type == K::KVT_UINT32) m_localIp = it.getUInt32();
        break;
    case 7:
        if (type == K::KVT_UINT16) m_localPort = it.getUInt16();
        break;
    case 15:
        if (type == K::KVT_CSTRING) m_certFingerprint = it.getCStr();
        break;
    case 19:
        if (type == K::KVT_CSTRING) m_secondText = it.getCStr();
        break;
    default: BaseNode::applyEntry(it); break;
    }
}

void Node::onInfoApplied()
{
    tryConnect();
}

void Node::onUnused()
{
    m_connectTimer->stop();
    m_statTimer->stop();
    m_standing.onUnused();
    m_session.pathFinder().moveNodeToUnsed(this);
}

bool Node::isSelf()
{
    return m_nodeId == m_session.client().getMyNodeId();
}

bool Node::linkAllowed()
{
    if (isSystemProxy()) return true;
    return m_session.options.allowSameNetP2P && m_session.client().netId() == m_netId;
}

bool Node::canConnect()
{
    if (connection() || m_use < 1 || isSelf()) return false;
    return linkAllowed();
}

void Node::tryConnect()
{
    if (!m_localIp || !m_localPort || !m_netId) return;
    if (connection() || m_use < 1 || isSelf() || !linkAllowed()) return;
    const uint32_t address = (isSystemProxy() && m_session.options.proxyByInetIp) ? m_inetIp : m_localIp;
    m_session.p2pConManager().tryConnectTo(m_nodeId, m_key, address, m_localPort, isSystemProxy());
}

void Node::scheduleConnect(uint32_t seconds)
{
    scheduleConnectMs(seconds * 1000);
}

void Node::scheduleConnectMs(uint32_t ms)
{
    RefObj::Ptr<Node> self(this);
    m_connectTimer->start(ms, [self] { self->tryConnect(); });
}

bool Node::assignConnection(ASIO::IOStream* newConnection)
{
    if (m_use < 1) {
        LOG_WRN("Ignore connection for unused node %u", m_nodeId);
        return false;
    }
    if (connection()) {
        const uint32_t me = m_session.client().getMyNodeId();
        P2PProtocol* link = linkOf(newConnection);
        const bool dialledByMe = link && link->role() == P2PProtocol::Connecting;
        if ((me < m_nodeId && dialledByMe) || (me > m_nodeId && !dialledByMe)) return false;
        LOG_DG2("REPLACE CONNECTION !");
        closeConnection(false);
    }
    LOG_DG2("Assign connection %p to node %u", static_cast<void*>(newConnection), m_nodeId);
    if (isSystemProxy()) m_session.cnfManager().onSystemProxyConnectionChanged(m_nodeId, connection(), newConnection);
    setConnection(newConnection);
    sendN2NInfo();
    return true;
}

void Node::closeConnection(bool reportN2N)
{
    ASIO::IOStream* c = connection();
    if (c) {
        if (P2PProtocol* link = linkOf(c)) link->sendBye();
        if (isSystemProxy()) m_session.cnfManager().onSystemProxyConnectionChanged(m_nodeId, c, nullptr);
    }
    setConnection(nullptr);
    if (reportN2N) sendN2NInfo();
}

void Node::dropConnection()
{
    m_connectTimer->stop();
    closeConnection(false);
}

P2PProtocol* Node::getP2PProtocol()
{
    return linkOf(connection());
}

void Node::sendUnsubscribe(uint32_t conferenceId, uint32_t streamId)
{
    if (P2PProtocol* link = getP2PProtocol()) link->sendUnSubscribe(conferenceId, streamId);
}

bool Node::sendN2NInfo()
{
    const uint32_t me = m_session.client().getMyNodeId();
    const bool linked = connection() != nullptr;
    uint32_t minRtt = 0xFFFFFFFF, avgRtt = 0xFFFFFFFF, maxRtt = 0xFFFFFFFF;
    if (P2PProtocol* link = linkOf(connection())) {
        minRtt = link->rtt().min;
        avgRtt = link->rtt().avg;
        maxRtt = link->rtt().max;
    }
    if (!(m_session.nodeFlags() & 1)) {
        if (RefObj::Ptr<Node> self = m_session.pathFinder().getNode(me, false))
            self->n2n().update(m_nodeId, m_vbBalance, linked, minRtt, avgRtt, maxRtt);
    }
    return m_session.client().send2Server(new Packets::N2NInfo(me, m_nodeId, m_vbBalance, linked, minRtt, avgRtt,
                                                               maxRtt));
}

void Node::stopTimers()
{
    m_connectTimer->stop();
    m_statTimer->stop();
}

void Node::onVbResult(bool success)
{
    m_vbBalance += success ? 1 : -1;
    sendN2NInfo();
    LOG_DG2("Node %u: '%s' vbBalance=%i", m_nodeId, m_name.c_str(), m_vbBalance);
}

int32_t Node::onBadStat(int32_t points)
{
    LOG_DBG("Node::onBadStat(%i) on node %u '%s'", points, m_nodeId, m_name.c_str());
    if (!m_standing.onBad(points)) return m_standing.balance;
    LOG_DBG("Node::onBadStat() - Get bad statBalance %i for node %u '%s'", m_standing.reached, m_nodeId,
            m_name.c_str());
    if (m_use > 0) {
        RefObj::Ptr<Node> self(this);
        m_statTimer->start(SeederStanding::kRecoverMs, [self] { self->onStatTimer(); });
    }
    return m_standing.balance;
}

void Node::onGoodStat(int32_t points)
{
    if (!isSystemProxy()) m_standing.onGood(points);
}

void Node::onStatTimer()
{
    const bool again = m_standing.onRecoverTimer();
    LOG_DBG("Node::iosStatTimer() - Update statBalance to %i for node %u '%s'", m_standing.reached, m_nodeId,
            m_name.c_str());
    if (again) {
        RefObj::Ptr<Node> self(this);
        m_statTimer->start(SeederStanding::kRecoverMs, [self] { self->onStatTimer(); });
    } else
        m_session.pathFinder().onNodeP2PConnectionUpdated(*this);
}

void Node::dump(std::string& text)
{
    Utils::appendFormat(text, "NODE #%u '%s'%s\r\n", m_nodeId, m_name.c_str(), isSelf() ? " - SELF" : "");
    Utils::appendFormat(text, "  Key: 0x%08X\r\n  Flags: 0x%08X\r\n  NetId: %u (0x%08X)\r\n", m_key, m_flags, m_netId,
                        m_netId);
    Utils::appendFormat(text, "  Inet IP: %s\r\n  Local IP: %s\r\n  Local Port: %u\r\n", dotted(m_inetIp).c_str(),
                        dotted(m_localIp).c_str(), m_localPort);
    Utils::appendFormat(text, "  SSL Certificate Fingerprint: %s\r\n", m_certFingerprint.c_str());
    Utils::appendFormat(text, "  Seeder stat balance: %i, good ticks: %u, bad ticks: %u\r\n\r\n", m_standing.balance,
                        m_standing.goodTicks, m_standing.badTicks);
    text += "Streams info: \r\n";
    std::vector<RefObj::Ptr<Stream>> streams;
    m_session.cnfManager().collectStreams(streams);
    for (const RefObj::Ptr<Stream>& st : streams) {
        const uint32_t from = st->partnerOf(m_nodeId);
        Utils::appendFormat(text, " Stream %u '%s' level %i from %u", st->streamId(), st->name().c_str(),
                            st->levelOf(m_nodeId), from);
        if (RefObj::Ptr<Node> f = m_session.pathFinder().getNode(from, false))
            Utils::appendFormat(text, " '%s'", f->name().c_str());
        RefObj::Ptr<Conference> cnf = m_session.cnfManager().findById(st->conferenceId());
        bool add = false;
        const CnfNode me = cnf ? cnf->nodes().find(m_nodeId, add) : CnfNode{};
        if (me.node) Utils::appendFormat(text, ", seed priority: %u", me.seedPriority);
        std::string leeches;
        uint32_t count = 0;
        for (auto [id, level] : st->mapLevels()) {
            if (id == m_nodeId || st->partnerOf(id) != m_nodeId) continue;
            ++count;
            const CnfNode r = cnf ? cnf->nodes().find(id, add) : CnfNode{};
            if (r.node)
                Utils::appendFormat(leeches, "   --> %u '%s' with level %i SP: %u\r\n", id, r.node->name().c_str(),
                                    level, r.seedPriority);
            else
                Utils::appendFormat(leeches, "   --> %u with level %i\r\n", id, level);
        }
        if (count)
            Utils::appendFormat(text, ". Leeches (%u):\r\n%s", count, leeches.c_str());
        else
            text += ".\r\n";
    }
    text += "\r\nActive nodes in same netowork (+ system proxy): \r\n";
    for (const RefObj::Ptr<Node>& n : m_session.pathFinder().getUsedNodes()) {
        if (n->netId() != m_netId && !n->isSystemProxy()) continue;
        const N2NMap::Entry e = m_n2n.get(n->nodeId());
        Utils::appendFormat(text, "  %u '%s' vpBalance=%i %s (PING: %i, %i, %i)\r\n", n->nodeId(), n->name().c_str(),
                            e.balance, e.connected ? "CONNECTED" : "", static_cast<int32_t>(e.minRtt),
                            static_cast<int32_t>(e.avgRtt), static_cast<int32_t>(e.maxRtt));
    }
}

} // namespace DP::Net

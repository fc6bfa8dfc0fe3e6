#include "DP/Net/Stream.h"

#include "DP/Net/CQorvaneSDM.h"
#include "DP/Net/CTestSDM.h"
#include "DP/Net/CnfManager.h"
#include "DP/Net/Node.h"
#include "DP/Net/PathFinder.h"
#include "DP/Net/RDataReceiver.h"
#include "DP/Net/RDataSender.h"
#include "DP/Net/SeederRank.h"
#include "DP/Net/SessionImpl.h"

#include "ASIO/EventLoop.h"
#include "ASIO/IOStream.h"
#include "DP/AbstractSDM.h"
#include "DP/P2PProtocol.h"
#include "DP/Packets/ControlPackets.h"
#include "DP/Packets/P2PPackets.h"
#include "DP/Subscriber.h"
#include "Log/Log.h"
#include "Utils/Clock.h"
#include "Utils/Format.h"

#include <mutex>

namespace DP::Net {

namespace {

uint32_t nowMs()
{
    return static_cast<uint32_t>(Utils::monotonicMs());
}

P2PProtocol* linkOf(ASIO::IOStream* connection)
{
    return connection ? dynamic_cast<P2PProtocol*>(connection->protocol()) : nullptr;
}

ASIO::Timer::Ptr makeTimer(SessionImpl& s)
{
    return ASIO::Timer::Ptr::adopt(new ASIO::Timer(s.loop().ioContext()));
}

} // namespace

Stream::Stream(SessionImpl& session, uint32_t conferenceId, uint32_t streamId, uint32_t type, std::string name,
               BaseNode* n0)
    : BaseStream(conferenceId, streamId, type, std::move(name), n0),
      m_session(session),
      m_createdAt(nowMs()),
      m_hadSubscribersTimer(makeTimer(session)),
      m_updateSeederTimer(makeTimer(session)),
      m_declineTimer(makeTimer(session))
{
    m_session.addRef();
    if (isMine()) {
        m_level = 0;
        m_seederDelay = 0;
        m_ownDelay = 0;
    }
    LOG_MA1("Stream::Stream(%u: %s)", m_streamId, m_name.c_str());
}

Stream::~Stream()
{
    m_hadSubscribersTimer->stop();
    m_updateSeederTimer->stop();
    m_declineTimer->stop();
    m_current = {};
    m_selected = {};
    LOG_MA1("Stream::~Stream(%u: %s)", m_streamId, m_name.c_str());
    // The deletion of the session is posted, so the base's destructor still finds it.
    m_session.releaseRef();
}

uint64_t Stream::serialOf(ASIO::IOStream* connection)
{
    return connection ? connection->serial : 0;
}

bool Stream::isMine()
{
    return m_n0Id == m_session.client().getMyNodeId();
}

uint32_t Stream::ageMs() const
{
    return nowMs() - m_createdAt;
}

AbstractSDM* Stream::createSDM(uint32_t type)
{
    if (type == 1) return new CTestSDM(m_session, *this);
    if (type == 2) return new CQorvaneSDM(m_session, *this);
    return BaseStream::createSDM(type);
}

RDataManager* Stream::createRDM(uint32_t)
{
    if (isMine()) return new RDataReceiver(m_session);
    return new RDataSender(m_session, *this);
}

void Stream::send2Server(Packets::BasePacket* packet)
{
    m_session.client().send2Server(packet);
}

void Stream::send2Seeder(Packets::BasePacket* packet)
{
    if (!m_current.node) {
        LOG_FLT("Stream::send2Seeder() - can't send packet to seeder because no seeder for this stream!");
        packet->release();
        return;
    }
    ASIO::IOStream* c = m_current.node->connection();
    if (!c) {
        LOG_FLT("Stream::send2Seeder() - can't send packet to seeder because seeder not have a connection!");
        packet->release();
        return;
    }
    c->sendBuffer(packet);
}

void Stream::onSubscriberRemoved(Subscriber* subscriber)
{
    BaseStream::onSubscriberRemoved(subscriber);
    if (m_subscribers.empty()) resetHadSubscribersWithDelay();
}

void Stream::onBadStat(int32_t value, int32_t)
{
    if (m_current.node && !m_current.node->isSystemProxy()) m_current.node->onBadStat(value);
}

void Stream::onGoodStat(int32_t value, int32_t)
{
    if (m_current.node && !m_current.node->isSystemProxy()) m_current.node->onGoodStat(value);
}

bool Stream::isCurrentSeeder(const Node* node) const
{
    return node && m_current.node.get() == node && serialOf(node->connection()) == m_currentConnection;
}

void Stream::fixUp()
{
    m_session.pathFinder().fixUpStream(*this);
}

void Stream::close()
{
    if (m_closed) return;
    m_closed = true;
    auto* decline = new Packets::P2PStrmDecline(m_conferenceId, m_streamId, 3);
    sendToAllSubscribers(decline);
    decline->release();
    m_hadSubscribersTimer->stop();
    m_updateSeederTimer->stop();
    m_declineTimer->stop();
    if (auto* sender = dynamic_cast<RDataSender*>(m_rdm)) sender->stop();
    unSubscribeAll();
    m_session.pathFinder().onStreamClosed(m_conferenceId, m_streamId);
    m_session.events().onStrmStoped(m_conferenceId, m_streamId);
}

void Stream::publish(Packets::P2PStrmData* packet)
{
    RefObj::Ptr<Stream> self(this);
    m_session.loop().dispatch([self, packet] {
        if (!self->m_closed) {
            self->m_sdm->addLocalData(packet, true);
            self->forwardToSubscribers(packet);
        }
        packet->release();
    });
}

void Stream::onStreamData(Packets::P2PStrmData* packet, uint32_t peerDid, ASIO::IOStream* connection)
{
    const bool fromSeeder =
        m_current.node && m_current.node->nodeId() == peerDid && serialOf(connection) == m_currentConnection;
    if (!fromSeeder) {
        if (P2PProtocol* link = linkOf(connection)) link->sendUnSubscribe(m_conferenceId, m_streamId);
        ++m_foreign;
        return;
    }
    if (m_foreign) {
        LOG_WRN("Stream::onStreamData() - Receive %u packets from incorrect node or connection", m_foreign);
        m_foreign = 0;
    }
    onSeederData(packet);
}

void Stream::onStrmSubscribe(ASIO::IOStream* connection, uint32_t fromIndex, uint32_t peerVersion)
{
    if (m_closed) {
        connection->sendBuffer(new Packets::P2PStrmDecline(m_conferenceId, m_streamId, 3));
        return;
    }
    if (m_session.limits().value() <= 0) {
        P2PProtocol* link = linkOf(connection);
        RefObj::Ptr<Node> n = link ? m_session.pathFinder().getNode(link->peerDid(), false) : nullptr;
        if (!n || !n->isSystemProxy()) {
            connection->sendBuffer(new Packets::P2PStrmDecline(m_conferenceId, m_streamId, 2));
            return;
        }
    }
    if (!subscribe(connection, fromIndex, peerVersion)) return;
    m_hadSubscribersTimer->stop();
    if (!m_isHadSubscribers) {
        m_isHadSubscribers = true;
        fixUp();
    }
}

void Stream::onSubscribed(Packets::P2PStrmSubscribed* packet, uint32_t peerDid, ASIO::IOStream* connection)
{
    P2PProtocol* link = linkOf(connection);
    auto unsubscribe = [&] {
        if (link) link->sendUnSubscribe(m_conferenceId, m_streamId);
    };
    if (m_closed) return unsubscribe();
    RefObj::Ptr<Conference> cnf = m_session.cnfManager().findById(m_conferenceId);
    if (!cnf) {
        LOG_PNC("Stream::onSubscribed() - conference %u not found !", m_conferenceId);
        return unsubscribe();
    }
    bool add = false;
    CnfNode rec = cnf->nodes().find(peerDid, add);
    if (!rec.node) {
        LOG_WRN("Stream::onSubscribed() - conference node %u not found !", peerDid);
        return unsubscribe();
    }
    if (rec.node->connection() != connection) {
        if (P2PProtocol* present = rec.node->getP2PProtocol()) {
            LOG_WRN("Stream::onSubscribed() - receive subscribe from connection which not assigned to node. Send "
                    "resubscribe to new connection ...");
            present->sendSubscribe(m_conferenceId, m_streamId, m_lastIndex);
        } else {
            LOG_WRN("Stream::onSubscribed() - receive subscribe from connection which not assigned to node. Send "
                    "unsubscribe to this connection ...");
        }
        return unsubscribe();
    }
    if (m_current.node == rec.node) {
        LOG_DBG("Stream::onSubscribed() - receive subscribe for current seeder, update our stream info ...");
        m_currentConnection = serialOf(connection);
        onSubscribed(packet, rec.node.get());
    } else if (m_session.pathFinder().isBetterSeeder(*this, m_current, rec)) {
        LOG_DBG("Stream::onSubscribed() - assign new seeder");
        if (m_current.node) m_current.node->sendUnsubscribe(m_conferenceId, m_streamId);
        m_current = rec;
        m_currentConnection = serialOf(connection);
        onSubscribed(packet, rec.node.get());
    } else {
        LOG_WRN("Stream::onSubscribed() - current seeder is better, ignore this seeder (%u).", peerDid);
        rec.node->sendUnsubscribe(m_conferenceId, m_streamId);
    }
    if (m_selected.node == rec.node) {
        LOG_DBG("Stream::onSubscribed() - Reset selected seeder");
        m_selected = {};
        m_selectedConnection = 0;
    }
}

void Stream::recordDecline(uint32_t nodeId, uint32_t reason)
{
    if (reason != 1 && reason != 2 && reason != 3) LOG_PNC("Stream::onStrmDecline() - unknowdn reason %u", reason);
    const uint32_t secs = SeederRank::declineSeconds(reason);
    if (RefObj::Ptr<Conference> cnf = m_session.cnfManager().findById(m_conferenceId))
        cnf->nodes().setDecline4(nodeId, reason, nowMs() / 1000 + secs);
    RefObj::Ptr<Stream> self(this);
    m_declineTimer->start((secs + 2) * 1000, [self] {
        if (!self->m_closed) self->fixUp();
    });
}

void Stream::onStrmDecline(ASIO::IOStream* connection, uint32_t reason)
{
    P2PProtocol* link = linkOf(connection);
    const uint32_t nodeId = link ? link->peerDid() : 0;
    LOG_DBG("Stream::onStrmDecline(%u, %u)", nodeId, reason);
    if (m_closed) {
        LOG_DBG("Stream::onStrmDecline() for closed stream - ignore");
        return;
    }
    RefObj::Ptr<Conference> cnf = m_session.cnfManager().findById(m_conferenceId);
    if (!cnf) {
        LOG_PNC("Stream::onStrmDecline() - conference %u not found !", m_conferenceId);
        return;
    }
    bool add = false;
    CnfNode rec = cnf->nodes().find(nodeId, add);
    if (!rec.node) {
        LOG_WRN("Stream::onStrmDecline() - conference node %u not found !", nodeId);
        return;
    }
    const uint64_t serial = serialOf(connection);
    if (m_current.node == rec.node) {
        if (serial != m_currentConnection) {
            LOG_DBG("Stream::onStrmDecline() - receive decline from OLD seeder connection, ignore it.");
            return;
        }
        LOG_WRN("Stream::onStrmDecline() - Receive decline (%u) from current seeder %u.", reason, nodeId);
        recordDecline(nodeId, reason);
        m_current = {};
        m_currentConnection = 0;
        fixUp();
        return;
    }
    if (m_selected.node == rec.node) {
        if (serial != m_selectedConnection) {
            LOG_DBG("Stream::onStrmDecline() - receive decline from OLD SELECTED seeder connection, ignore it.");
            return;
        }
        LOG_WRN("Stream::onStrmDecline() - receive decline(%u) from selected seeder %u.", reason, nodeId);
        recordDecline(nodeId, reason);
        m_selected = {};
        m_selectedConnection = 0;
        fixUp();
        return;
    }
    LOG_DBG("Stream::onStrmDecline() - Receive decline from unknown node (not current and not selected seeders).");
    if (rec.node->connection() == connection) recordDecline(nodeId, reason);
}

void Stream::resetHadSubscribersWithDelay()
{
    if (!m_subscribers.empty()) {
        LOG_DBG("Stream::resetHadSubscribersWithDelay() - have active subscribers - ignore");
        return;
    }
    LOG_DBG("Stream::resetHadSubscribersWithDelay() - set timer ...");
    RefObj::Ptr<Stream> self(this);
    m_hadSubscribersTimer->start(2500, [self] {
        if (!self->m_closed) self->iosTimerExpired();
    });
}

void Stream::iosTimerExpired()
{
    m_isHadSubscribers = !m_subscribers.empty();
    LOG_DBG("Stream::iosTimerExpired() - set m_isHadSubscribers to %i", m_isHadSubscribers ? 1 : 0);
    fixUp();
}

bool Stream::selectSeeder(const CnfNode& candidate)
{
    if (candidate.node == m_current.node && candidate.node &&
        serialOf(candidate.node->connection()) == m_currentConnection) {
        LOG_DBG("Stream::selectSeeder() - Try ReSelect CURRENT seeder - IGNORED.");
        return false;
    }
    if (candidate.node == m_selected.node && candidate.node &&
        (m_selectedConnection == 0 || serialOf(candidate.node->connection()) == m_selectedConnection)) {
        LOG_DBG("Stream::selectSeeder() - Same node and connection - IGNORED.");
        return false;
    }
    m_selected = candidate;
    m_selectedConnection = 0;
    return true;
}

void Stream::updateSeeder(bool preferred)
{
    if (!m_selected.node) return;
    const bool currentConnected = m_current.node && m_current.node->connection();
    const bool proxy = m_selected.node->isSystemProxy();
    const uint32_t age = ageMs();
    const uint32_t delay = SeederRank::subscribeDelay(preferred, proxy, age, currentConnected);
    if (delay == 0) {
        doUpdateSeeder();
        return;
    }
    if (SeederRank::waitsForProxy(preferred, proxy, age))
        LOG_DBG("Will subscribe to sysProxy in %u msec ...", delay);
    else
        LOG_DBG("Will subscribe to this seeder in 200 msec ...");
    RefObj::Ptr<Stream> self(this);
    m_updateSeederTimer->start(delay, [self] {
        if (!self->m_closed) self->doUpdateSeeder();
    });
}

void Stream::doUpdateSeeder()
{
    LOG_DBG("DP::Stream::doUpdateSeeder() ...");
    if (!m_selected.node) return;
    if (!m_session.pathFinder().isBetterSeeder(*this, m_current, m_selected)) {
        LOG_DBG("Stream::doUpdateSeeder() - current seeder is better now");
        m_selected = {};
        return;
    }
    if (isCurrentSeeder(m_selected.node.get())) {
        m_selected = {};
        LOG_DBG("DP::Stream::doUpdateSeeder() - same node and connection - IGNORE");
        return;
    }
    P2PProtocol* link = m_selected.node->getP2PProtocol();
    if (!link) return;
    LOG_DBG("Send Subscribe packet to %u with lastDataIdx=%u", m_selected.node->nodeId(), m_lastIndex);
    link->sendSubscribe(m_conferenceId, m_streamId, m_lastIndex);
    m_selectedConnection = serialOf(m_selected.node->connection());
}

void Stream::tellSenderOfProxy(const std::vector<uint32_t>& nodeIds)
{
    auto* sender = dynamic_cast<RDataSender*>(m_rdm);
    if (!sender) return;
    RefObj::Ptr<Conference> cnf = m_session.cnfManager().findById(m_conferenceId);
    if (!cnf) {
        LOG_PNC("Conference not found %u", m_conferenceId);
        return;
    }
    for (uint32_t nodeId : nodeIds) {
        bool add = false;
        CnfNode rec = cnf->nodes().find(nodeId, add);
        if (!rec.node) {
            LOG_DBG("Node %u not found", nodeId);
            continue;
        }
        if (rec.node->isSystemProxy() && rec.node->connection())
            sender->onSystemProxyChanged(nodeId, nullptr, rec.node->connection());
    }
}

void Stream::onStrmInfo(const Packets::StrmInfo& packet)
{
    applyStrmInfo(packet);
    m_session.events().onStrmJoined(m_conferenceId, m_streamId);
    fixUp();
    if (isMine()) return;
    // The nodes this notice names, not every node the map holds.
    std::vector<uint32_t> nodes;
    Packets::KVPacket::Iterator it(packet);
    while (it.next())
        if (it.name() == 9 && it.type() == Packets::KVPacket::KVT_SNM_ENTRY) nodes.push_back(it.getSNMEntry().ln);
    tellSenderOfProxy(nodes);
}

void Stream::onStrmJoined(const Packets::StrmJoined& packet)
{
    bool same;
    {
        std::shared_lock<std::shared_mutex> lock(m_lock);
        const StrmNodeMap::Entry e = m_nodeMap.get(packet.ln());
        same = e.partner == packet.sn() && e.level == packet.level();
    }
    onStrmJoinedNotice(packet);
    if (same) return;
    m_session.events().onStrmJoined(m_conferenceId, m_streamId);
    fixUp();
    if (!isMine()) tellSenderOfProxy({packet.ln()});
}

std::vector<std::pair<uint32_t, int32_t>> Stream::mapLevels() const
{
    std::vector<std::pair<uint32_t, int32_t>> out;
    std::shared_lock<std::shared_mutex> lock(m_lock);
    for (const auto& [id, e] : m_nodeMap.entries()) out.emplace_back(id, e.level);
    return out;
}

void Stream::dump(std::string& text)
{
    Utils::appendFormat(text, "  Last received data IDX: %u\r\n", m_lastIndex);
    if (m_current.node) {
        Utils::appendFormat(text, "  Current seeder %u '%s' (level: %i, delay: %u)\r\n", m_current.node->nodeId(),
                            m_current.node->name().c_str(), m_level, m_seederDelay + m_ownDelay);
        Utils::appendFormat(text, "  Seeder ping statistic: Min: %u, Avg: %u, Max: %u;  Last: %u\r\n", m_stat.min,
                            m_stat.avg, m_stat.max, m_stat.last);
    } else {
        text += "  No seeder for this stream\r\n";
    }
    for (const auto& [c, s] : m_subscribers) {
        P2PProtocol* link = linkOf(c);
        Utils::appendFormat(text, "  Subscriber %u, last sent dataIDX %u\r\n", link ? link->peerDid() : 0,
                            s->lastIndexSent);
    }
    if (m_sdm) m_sdm->dump(text);
    if (m_rdm) m_rdm->dump(text);
    text += "  Nodes connections map:\r\n";
    PathFinder& finder = m_session.pathFinder();
    for (const RefObj::Ptr<Node>& n : finder.getUsedNodes()) {
        const uint32_t id = n->nodeId();
        const uint32_t partner = partnerOf(id);
        const int32_t level = levelOf(id);
        const uint32_t delay = delayOf(id);
        if (RefObj::Ptr<Node> from = finder.getNode(partner, false))
            Utils::appendFormat(text, "    %u '%s' receive from %u '%s' with level %i, delay %u\r\n", id,
                                n->name().c_str(), partner, from->name().c_str(), level, delay);
        else
            Utils::appendFormat(text, "    %u '%s' receive from %u with level %i, delay %u\r\n", id, n->name().c_str(),
                                partner, level, delay);
    }
}

} // namespace DP::Net

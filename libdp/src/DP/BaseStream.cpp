/*
 * Relays one conference stream: data from the seeder is checked for order and handed to the
 * stream's data manager, and packets go out to the subscribers held here by connection. The stream
 * also tracks its own level and delay, derived from the seeder's announcement and from measured
 * delays, and reports changes to subscribers and server. init() has to run before data,
 * subscriptions or statistics arrive, since these go straight to the manager it creates. Only the
 * node map is accessed under m_lock.
 */
#include "DP/BaseStream.h"

#include "ASIO/IOStream.h"
#include "DP/AbstractSDM.h"
#include "DP/BaseNode.h"
#include "DP/BaseProtocol.h"
#include "DP/P2PBaseProtocol.h"
#include "DP/Packets/ControlPackets.h"
#include "DP/Packets/P2PPackets.h"
#include "DP/QorvaneSDM.h"
#include "DP/RDataManager.h"
#include "DP/Subscriber.h"
#include "DP/TestSDM.h"
#include "Exception.h"
#include "Log/Log.h"
#include "Utils/Clock.h"

#include <cstdlib>
#include <mutex>

namespace DP {

using namespace Packets;

namespace {

// Null when there is no connection or it speaks another protocol; callers then skip the
// notification.
P2PBaseProtocol* linkOf(ASIO::IOStream* connection)
{
    return connection ? dynamic_cast<P2PBaseProtocol*>(connection->protocol()) : nullptr;
}

} // namespace

BaseStream::BaseStream(uint32_t conferenceId, uint32_t streamId, uint32_t type, std::string name, BaseNode* n0)
    : m_conferenceId(conferenceId),
      m_streamId(streamId),
      m_type(type),
      m_name(std::move(name)),
      m_n0(n0),
      m_n0Id(n0 ? n0->nodeId() : 0)
{
    // The node reference and the entry in its stream list last as long as the stream; the
    // destructor undoes both.
    if (m_n0) {
        m_n0->addRef();
        m_n0->addMyStream(this);
    }
    liveCount.fetch_add(1);
}

BaseStream::~BaseStream()
{
    // Subscribers go first, because removing them calls into m_sdm. The node goes last, and its
    // list entry is removed before the reference, since dropping that may destroy the node.
    unSubscribeAll();
    if (m_sdm) m_sdm->release();
    if (m_rdm) m_rdm->release();
    if (m_n0) {
        m_n0->removeMyStream(this);
        m_n0->release();
    }
    liveCount.fetch_sub(1);
}

uint32_t BaseStream::now() const
{
    return clock ? clock() : static_cast<uint32_t>(Utils::monotonicMs());
}

AbstractSDM* BaseStream::createSDM(uint32_t type)
{
    switch (type) {
    case 1: return new TestSDM(*this);
    case 2: return new QorvaneSDM(*this);
    default: return nullptr;
    }
}

void BaseStream::init()
{
    // Both managers are required. If the second cannot be made, the first stays in m_sdm for the
    // destructor to release.
    m_sdm = createSDM(m_type);
    if (!m_sdm) throwExceptionf("BaseStream::BaseStream() - can't create SDM for stream type %u", m_type);
    m_rdm = createRDM(m_type);
    if (!m_rdm) throwExceptionf("BaseStream::BaseStream() - can't create RDM for stream type %u", m_type);
    // BaseNode::setConnection() reports only changes, and skips streams that have no manager yet,
    // so a connection that already exists is announced here, with null as the old one.
    if (m_n0 && m_n0->connection()) m_rdm->onDstConnectionChanged(nullptr, m_n0->connection());
}

void BaseStream::onSNMEntry(const SNMEntry& e)
{
    LOG_DBG("DP:: onSNMEntry(cnf:%u, strm:%u, sn:%u, ln:%u, level:%u, delay:%u)", m_conferenceId, m_streamId, e.sn,
            e.ln, e.level, e.delay);
    std::unique_lock<std::shared_mutex> lock(m_lock);
    m_nodeMap.update(e.ln, e.sn, static_cast<int32_t>(e.level), e.delay);
}

void BaseStream::onSubscriberRemoved(Subscriber* s)
{
    if (m_sdm) m_sdm->onSubscriberRemoved(s);
}

void BaseStream::onStreamData(P2PStrmData* packet, uint32_t, ASIO::IOStream*)
{
    onSeederData(packet);
}

void BaseStream::onStrmSubscribe(ASIO::IOStream* connection, uint32_t fromIndex, uint32_t peerVersion)
{
    subscribe(connection, fromIndex, peerVersion);
}

void BaseStream::onSubscribed(P2PStrmSubscribed*, uint32_t, ASIO::IOStream*) {}
void BaseStream::onStrmDecline(ASIO::IOStream*, uint32_t) {}

Subscriber* BaseStream::subscriberOf(ASIO::IOStream* connection) const
{
    auto it = m_subscribers.find(connection);
    return it == m_subscribers.end() ? nullptr : it->second.get();
}

P2PStrmSubscribed* BaseStream::buildSubscribed()
{
    // The delay covers the whole path: 30 on the own link plus 45 announced by the seeder gives
    // 75. The caller owns the returned reference.
    auto* p = new P2PStrmSubscribed(m_conferenceId, m_streamId, 0xFFFFFFFF, m_level, m_ownDelay + m_seederDelay);
    if (m_sdm) m_sdm->fillSubscribed(p);
    return p;
}

bool BaseStream::subscribe(ASIO::IOStream* connection, uint32_t fromIndex, uint32_t peerVersion)
{
    LOG_DBG("Subscribe connection %p to stream %u: %s fromIdx: %u", static_cast<void*>(connection), m_streamId,
            m_name.c_str(), fromIndex);
    if (m_subscribers.count(connection)) {
        LOG_WRN("BaseStream::subscribe(%p) - connection already subscribed for stream %u: '%s'",
                static_cast<void*>(connection), m_streamId, m_name.c_str());
        return false;
    }
    // Queued before onSubscribe(), so the announcement precedes any data the manager sends from
    // there.
    connection->sendBuffer(buildSubscribed());
    Subscriber* s = m_sdm->createSubscriber(connection, peerVersion);
    // The map owns the subscriber from here on. It is registered before the callbacks so that a
    // look-up by connection already finds it.
    m_subscribers[connection].reset(s);
    m_sdm->onSubscribe(s, fromIndex);
    if (P2PBaseProtocol* link = linkOf(connection)) link->onSubscribed(this);
    return true;
}

void BaseStream::unSubscribe(ASIO::IOStream* connection, bool notifyProtocol)
{
    auto it = m_subscribers.find(connection);
    if (it == m_subscribers.end()) {
        LOG_DBG("BaseStream::unSubscribe(%p) - subscriber not found", static_cast<void*>(connection));
        return;
    }
    // Ownership moves to a local before the callbacks: the pointer they receive stays valid, while
    // the connection already counts as unsubscribed.
    const std::unique_ptr<Subscriber> s = std::move(it->second);
    m_subscribers.erase(it);
    LOG_DBG("BaseStream::unSubscribe(%p) - subscriber removed", static_cast<void*>(connection));
    onSubscriberRemoved(s.get());
    if (notifyProtocol)
        if (P2PBaseProtocol* link = linkOf(connection)) link->onUnsubscribed(this);
}

void BaseStream::unSubscribeAll()
{
    // The map is emptied before the callbacks, so a nested unSubscribe() finds nothing and cannot
    // disturb the loop.
    std::map<ASIO::IOStream*, std::unique_ptr<Subscriber>> all = std::move(m_subscribers);
    m_subscribers.clear();
    for (auto& [connection, s] : all) {
        onSubscriberRemoved(s.get());
        if (P2PBaseProtocol* link = linkOf(connection)) {
            // The destructor comes through here too, and an exception escaping it would end the
            // program. Catching inside the loop also lets the remaining subscribers be removed.
            try {
                link->onUnsubscribed(this);
            } catch (const std::exception& e) {
                LOG_PNC("BaseStream::unSubscribeAll() - %s", e.what());
            }
        }
        s.reset();
    }
}

void BaseStream::onSeederData(P2PStrmData* packet)
{
    const uint32_t i = packet->index();
    // Unnumbered data bypasses the order check and leaves m_lastIndex alone.
    if (i == 0) {
        m_sdm->onUnindexedData(packet);
        return;
    }
    if (i > m_lastIndex) {
        // With m_lastIndex at 7, index 8 is simply delivered, 10 reports a loss (7, 10) and is
        // still delivered, and 7 or lower is ignored.
        if (i != m_lastIndex + 1) m_sdm->onDataLost(m_lastIndex, i);
        // Raised before onStrmData(), so code called from there sees the new index.
        m_lastIndex = i;
        m_sdm->onStrmData(packet);
        return;
    }
    m_sdm->onIgnorePacket(packet, m_lastIndex);
}

void BaseStream::forwardToSubscribers(P2PStrmData* packet)
{
    // The result is not used: by default a subscriber that is not ready just misses this packet.
    for (auto& [connection, s] : m_subscribers) m_sdm->sendToSubscriber(s.get(), packet);
}

void BaseStream::sendToAllSubscribers(BasePacket* packet)
{
    for (auto& [connection, s] : m_subscribers) {
        // Each sendBuffer() consumes one reference; the caller's own remains and is still the
        // caller's to release.
        packet->addRef();
        s->connection->sendBuffer(packet);
    }
}

void BaseStream::onSubscribed(P2PStrmSubscribed* packet, BaseNode* seederNode)
{
    // One hop further from the source than the seeder: a seeder at level 2 puts this node at level
    // 3.
    m_level = packet->level() + 1;
    m_seederDelay = packet->delay();
    m_sn = seederNode ? seederNode->nodeId() : 0;
    // Forced, because level and seeder delay may have changed even when the connection and its
    // samples have not.
    onSeederConnectionUpdated(seederNode, true);
}

void BaseStream::clearStat()
{
    // The maximum stays: the next first sample sets it again.
    const uint32_t max = m_stat.max;
    m_stat = DelayStat{};
    m_stat.max = max;
}

void BaseStream::onSeederConnectionUpdated(BaseNode* seederNode, bool force)
{
    ASIO::IOStream* c = seederNode ? seederNode->connection() : nullptr;
    if (c) {
        // The serial identifies a connection even if a later one reuses the address. Samples from
        // another link say nothing about this one, so they are dropped.
        if (c->serial != m_seederConnectionId) {
            m_seederConnectionId = c->serial;
            clearStat();
        }
        // Until the first delay sample arrives, the link's average round trip serves as own delay.
        // Once samples exist they take precedence, and an unforced call has nothing new to report.
        if (m_stat.count == 0) {
            auto* link = dynamic_cast<BaseProtocol*>(c->protocol());
            m_ownDelay = link ? link->rtt().avg : 0;
        } else if (!force) {
            return;
        }
    } else {
        m_seederConnectionId = 0;
        clearStat();
        m_ownDelay = 0;
        LOG_WRN("BaseStream::onSeederConnectionUpdated() - seederNode not have a connection !!!");
    }
    reportJoined();
}

void BaseStream::reportJoined()
{
    P2PStrmSubscribed* p = buildSubscribed();
    sendToAllSubscribers(p);
    // Drops the reference from buildSubscribed(); each connection got its own.
    p->release();
    send2Server(new StrmJoined(m_streamId, m_conferenceId, m_sn, 0, m_level, m_ownDelay + m_seederDelay));
}

void BaseStream::sendStrmJoined(uint32_t sn)
{
    send2Server(new StrmJoined(m_streamId, m_conferenceId, sn, 0, m_level, m_ownDelay + m_seederDelay));
}

void BaseStream::onPong(P2PStrmPong* pong, ASIO::IOStream* connection)
{
    // The delay is measured here but used at the other end, where onStat() averages it. It is sent
    // even if no subscriber is found, only without the manager's additions.
    auto* stat = new P2PStrmStat(m_conferenceId, m_streamId, now() - pong->time());
    if (Subscriber* s = subscriberOf(connection))
        m_sdm->fillStat(s, stat);
    else
        LOG_WRN("BaseStream::onPong() - subscriber not found for connection %p", static_cast<void*>(connection));
    connection->sendBuffer(stat);
}

void BaseStream::onStat(P2PStrmStat* stat, ASIO::IOStream* connection)
{
    // A late figure from a previous seeder would mix another link's delay into the average.
    if (!connection || connection->serial != m_seederConnectionId) {
        LOG_WRN("BaseStream::onStat() - receive stat from %p but current seeder is %llu",
                static_cast<void*>(connection), static_cast<unsigned long long>(m_seederConnectionId));
        return;
    }
    const uint32_t d = stat->delay();
    DelayStat& s = m_stat;
    ++s.count;
    const uint32_t slot = (s.count - 1) % DelayStat::kRing;
    s.sum += d;
    // Subtracting after adding keeps the unsigned sum from dropping below zero; it then covers
    // just the samples in the ring.
    if (s.count > DelayStat::kRing) s.sum -= s.ring[slot];
    s.ring[slot] = d;
    s.avg = s.sum / (s.count < DelayStat::kRing ? s.count : DelayStat::kRing);
    s.last = d;
    if (s.count == 1) {
        s.min = s.max = d;
    } else {
        if (d < s.min) s.min = d;
        if (d > s.max) s.max = d;
    }
    bool report = s.count == 1;
    const uint32_t t = now();
    // The first sample is reported at once; later ones wait out the interval, and unsigned
    // subtraction keeps that right across a clock wrap.
    if (!report && t - m_lastReport >= kReportIntervalMs) {
        // Signed 64-bit values let the difference go negative and keep the multiplication from
        // overflowing.
        const int64_t f = m_lastReportedAvg, g = s.avg;
        const int64_t diff = std::llabs(f - g);
        // Reports a change of at least 6 that exceeds 20 percent of the mean of both averages.
        // From 50 to 60 gives 10 * 200 / 110 = 18, no report; from 50 to 62 gives 12 * 200 / 112 =
        // 21, report. From 10 to 15 is 40 percent but below 6, so it stays quiet.
        report = !(diff < 6 || f + g == 0 || diff * 200 / (f + g) <= 20);
    }
    if (report) {
        m_lastReportedAvg = s.avg;
        // Own delay moves only together with a report, so new subscribers are told the figure
        // already announced, not a passing average.
        m_ownDelay = s.avg;
        m_lastReport = t;
        reportJoined();
    }
    // The manager gets each accepted figure, whether or not it led to a report.
    m_sdm->onStat(stat);
}

void BaseStream::onDataAck(ASIO::IOStream* connection, P2PStrmDataAck* packet)
{
    if (Subscriber* s = subscriberOf(connection))
        m_sdm->onDataAck(s, packet, connection);
    else
        LOG_WRN("BaseStream::onDataAck() - subscriber %p not found", static_cast<void*>(connection));
}

void BaseStream::onSubscriberAllBuffersWriten(ASIO::IOStream* connection)
{
    if (Subscriber* s = subscriberOf(connection))
        m_sdm->onSubscriberAllBuffersWriten(s);
    else
        LOG_PNC("BaseStream::onSubscriberAllBuffersWriten(%p) - subscriber not found!", static_cast<void*>(connection));
}

void BaseStream::applyStrmInfo(const StrmInfo& packet)
{
    KVPacket::Iterator it(packet);
    // Entries of another name or type are skipped; each match takes the lock separately in
    // onSNMEntry().
    while (it.next())
        if (it.name() == 9 && it.type() == KVPacket::KVT_SNM_ENTRY) onSNMEntry(it.getSNMEntry());
}

void BaseStream::onStrmJoinedNotice(const StrmJoined& p)
{
    std::unique_lock<std::shared_mutex> lock(m_lock);
    m_nodeMap.update(p.ln(), p.sn(), p.level(), p.delay());
}

void BaseStream::update(uint32_t node, uint32_t partner, int32_t level, uint32_t delay)
{
    std::unique_lock<std::shared_mutex> lock(m_lock);
    m_nodeMap.update(node, partner, level, delay);
}

uint32_t BaseStream::partnerOf(uint32_t node) const
{
    // Look-ups share the lock with each other and exclude only writers. It is not recursive, so
    // code holding it must not call update() or another look-up.
    std::shared_lock<std::shared_mutex> lock(m_lock);
    return m_nodeMap.partnerOf(node);
}

int32_t BaseStream::levelOf(uint32_t node) const
{
    std::shared_lock<std::shared_mutex> lock(m_lock);
    return m_nodeMap.levelOf(node);
}

uint32_t BaseStream::delayOf(uint32_t node) const
{
    std::shared_lock<std::shared_mutex> lock(m_lock);
    return m_nodeMap.delayOf(node);
}

} // namespace DP

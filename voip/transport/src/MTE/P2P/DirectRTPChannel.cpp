/*
 * Probes a direct UDP path between two peers and carries media over it, in a LAN and a STUN
 * variant that differ in how they learn their own address. A channel turns Pending once
 * checkStatus() finds its socket, both candidates, the peer info and encryption in place, and
 * Established when onPong() gets a matching answer to its ping. The answers also feed the
 * round-trip figures that isBetterThan() weighs. Status changes call back into the transport's
 * selectActiveChannel(), so a packet or a timer tick can set off a new selection.
 */
#include "MTE/P2P/DirectRTPChannel.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"
#include "MTE/P2P/DirectRTPTransport.h"
#include "MTE/Wire.h"
#include "SBCInfo.h"
#include "Utils/Clock.h"

#include <boost/asio/ip/address.hpp>

#include <cstdlib>
#include <cstring>

namespace qv::MTE::P2P {

namespace {

using boost::asio::ip::udp;

// Wraps after about 49.7 days. Times are therefore compared by unsigned difference, which stays
// right across the wrap: 5 - 4294967291 gives 10.
uint32_t nowMs()
{
    return static_cast<uint32_t>(Utils::monotonicMs());
}

const char* statusName(int32_t s)
{
    switch (s) {
    case ARTPChannel::Down: return "DOWN";
    case ARTPChannel::Pending: return "PENDING";
    case ARTPChannel::Established: return "ESTABLISHED";
    default: return "UNKNOWN";
    }
}

} // namespace

DirectRTPChannel::UDPSocket::UDPSocket(ASIO::EventLoop& loop, DirectRTPChannel* channel)
    : AUDPSocket(loop), m_channel(channel)
{}

void DirectRTPChannel::UDPSocket::close()
{
    // Cleared first, so nothing that runs during the base close can reach the channel through this
    // socket.
    m_channel = nullptr;
    AUDPSocket::close();
}

void DirectRTPChannel::UDPSocket::onReceived(const boost::system::error_code& error, size_t n)
{
    if (!isOpen()) return;
    if (checkReceive(error) && m_channel) {
        // The local reference keeps the channel alive for the whole call, even if handling the
        // packet closes this socket and clears m_channel.
        RefObj::Ptr<DirectRTPChannel> channel = m_channel;
        channel->onPacket(buffer(), static_cast<uint32_t>(n), sender());
    }
    if (isOpen()) startReceive();
}

DirectRTPChannel::DirectRTPChannel(DirectRTPTransport& transport, int32_t type, std::string name)
    : ARTPChannel(type, std::move(name)),
      changedAt(nowMs()),
      m_transport(&transport),
      m_socket(RefObj::Ptr<UDPSocket>::adopt(new UDPSocket(transport.loop(), this)))
{}

DirectRTPChannel::~DirectRTPChannel() = default;

udp::endpoint DirectRTPChannel::peerEndpoint() const
{
    Utils::MutexLock guard(m_lock);
    return m_peer;
}

RefObj::Ptr<DirectRTPChannel::UDPSocket> DirectRTPChannel::socket() const
{
    Utils::MutexLock guard(m_lock);
    return m_socket;
}

// Orders two channels for the selection. Against a rival that is missing or not Established, the
// active channel keeps its place even while it is not Established itself, and an inactive one wins
// just by being Established. Against an Established rival this channel must be Established too,
// and then age and round-trip time decide.
bool DirectRTPChannel::isBetterThan(const ARTPChannel* otherBase) const
{
    const auto* o = static_cast<const DirectRTPChannel*>(otherBase);
    bool oEstablished = o && o->status == Established;
    if (active && !oEstablished) return true;
    if (!active && !oEstablished) return status == Established;
    if (status != Established || o == this) return false;
    uint32_t now = nowMs();
    // Within 5 s of a change on either side the active channel stays, which keeps the selection
    // from flapping while the averages are still young.
    if (now - changedAt <= 5000 || now - o->changedAt <= 5000) return active;
    uint32_t a = rttAvg;
    // An inactive channel carries a handicap, so a switch needs a clear gain: an average of 60 ms
    // counts as 60 + 5 + 10 = 75 and beats an active rival only if that one averages more than 75.
    if (!active) a = a + 5 + a / 6;
    uint32_t b = o->rttAvg;
    if (!o->active) b = b + 5 + a / 6;
    return a < b;
}

// Tells whether the channel is still worth probing. It answers false only for a spare, inactive on
// both ends, when another channel is selected and Established and neither has changed for 30 s.
// Change times of 40 s and 10 s still keep the spare running.
bool DirectRTPChannel::shouldRun(const ARTPChannel* selectedBase) const
{
    const auto* s = static_cast<const DirectRTPChannel*>(selectedBase);
    if (!s || s->status != Established || s == this || active || activeOnPeer) return true;
    uint32_t now = nowMs();
    return !(now - changedAt >= 30000 && now - s->changedAt >= 30000);
}

void DirectRTPChannel::start(int32_t)
{
    started = true;
    // Starts the 30 s grace that shouldRun() gives a channel, so a restarted spare isn't dropped
    // at once.
    changedAt = nowMs();
}

void DirectRTPChannel::stop()
{
    started = false;
    active = false;
    // With started false the channel can't be ready, so this takes it to Down and no further pings
    // leave it.
    checkStatus();
}

// Lets go of the transport before the socket closes. onPacket(), sendPing() and the reselection in
// setStatus() test m_transport first, so a late call on a closed channel does nothing there.
void DirectRTPChannel::close()
{
    started = false;
    active = false;
    m_transport = nullptr;
    RefObj::Ptr<UDPSocket> s;
    {
        Utils::MutexLock guard(m_lock);
        s = m_socket;
    }
    if (s) s->close();
    m_local = nullptr;
    m_remote = nullptr;
}

void DirectRTPChannel::activate()
{
    active = true;
    changedAt = nowMs();
}

void DirectRTPChannel::deactivate()
{
    active = false;
    changedAt = nowMs();
}

// Copies socket and destination together under the lock, so the pair belongs to one moment, and
// sends after releasing it. Returns false until a peer candidate has set the destination, since
// port 0 means none.
bool DirectRTPChannel::sendLocked(const uint8_t* data, uint32_t size)
{
    RefObj::Ptr<UDPSocket> s;
    udp::endpoint to;
    {
        Utils::MutexLock guard(m_lock);
        s = m_socket;
        to = m_peer;
    }
    if (!s || to.port() == 0) return false;
    return s->sendTo(data, size, to);
}

bool DirectRTPChannel::sendRTPPing(const uint8_t* data, uint32_t size)
{
    if (!m_socket || m_peer.port() == 0) return false;
    return m_socket->sendTo(data, size, m_peer);
}

// Run after new peer info or encryption. checkStatus() comes first because pings are held back
// while the channel is Down; the repeats make up for a lost datagram.
void DirectRTPChannel::onPeerInfoChanged()
{
    checkStatus();
    sendPing();
    sendPing();
}

bool DirectRTPChannel::acceptCandidate(const ICECandidate::Ptr&, const ICECandidate*)
{
    return false;
}

// Makes the candidate this channel's destination if its type is the wanted one, and otherwise
// leaves the channel untouched. The return value tells the transport whether to list the
// candidate.
bool DirectRTPChannel::takeCandidate(const ICECandidate::Ptr& candidate, const ICECandidate* sameId, uint32_t wanted)
{
    if (candidate->type != wanted) return false;
    // A replaced candidate leaves the transport's list here, except the one with the same id:
    // addPeerICE() still passes that pointer to the other channels and removes it itself
    // afterwards.
    if (m_remote && m_remote.get() != sameId && m_transport) m_transport->removePeerICE(m_remote.get());
    m_remote = candidate;
    setRemoteCandidate();
    return true;
}

// Brings the channel back to its state before start(): no candidates, no destination and a new
// socket that start() must bind. Own candidates are withdrawn first, while m_local still names the
// entry to remove.
void DirectRTPChannel::reset()
{
    if (m_local && m_transport) m_transport->removeMyICE(m_local.get());
    m_local = nullptr;
    m_remote = nullptr;
    RefObj::Ptr<UDPSocket> old;
    {
        Utils::MutexLock guard(m_lock);
        old = std::move(m_socket);
        if (m_transport) m_socket = RefObj::Ptr<UDPSocket>::adopt(new UDPSocket(m_transport->loop(), this));
        m_peer = udp::endpoint();
    }
    // Closed after the lock is released, when the member already points to the new socket.
    if (old) old->close();
}

void DirectRTPChannel::setStatus(int32_t s)
{
    if (s == status) return;
    LOG_DBG("MTE::P2P DirectRTPChannel[%p, %s]::setStatus(%i) - old status %i", static_cast<void*>(this), name.c_str(),
            s, status);
    // Stored before the selection runs, because isBetterThan() and shouldRun() read it there.
    status = s;
    if (m_transport && !m_transport->isClosed()) m_transport->selectActiveChannel(false);
    if (s != 2 && activeOnPeer) {
        activeOnPeer = false;
        LOG_DBG("MTE::P2P DirectRTPChannel[%p, %s] reset ActiveOnPeer mark", static_cast<void*>(this), name.c_str());
    }
    changedAt = nowMs();
}

// Recomputes readiness from scratch, so it can be called after any change in any order. It moves
// only between Down and not Down: a ready channel goes to Pending, and reaching Established is
// left to onPong(). If one condition is lost, even an Established channel falls to Down.
void DirectRTPChannel::checkStatus()
{
    bool ready = started && m_transport && m_transport->isStarted() && m_transport->peer().complete() &&
                 m_transport->hasEncryption() && m_socket &&
                 m_socket->socket().is_open() && m_local && m_remote;
    if (status == Down && ready)
        setStatus(Pending);
    else if (status != Down && !ready)
        setStatus(Down);
    sendPing();
}

void DirectRTPChannel::setRemoteCandidate()
{
    {
        Utils::MutexLock guard(m_lock);
        // m_remote must already be set, as takeCandidate() does. From here on the endpoint is both
        // the destination and the one source whose media and pings onPacket() accepts.
        m_peer = udp::endpoint(boost::asio::ip::address_v4(m_remote->ip4), static_cast<uint16_t>(m_remote->port));
    }
    checkStatus();
    sendPing();
    sendPing();
}

void DirectRTPChannel::countProbeSend(bool ok)
{
    // Pings of spare channels are left out, so the transport's figures describe the path in use.
    if (!active) return;
    if (ok) {
        m_transport->stats().rtpSent.fetch_add(1);
        m_transport->stats().rtpPing.fetch_add(1);
    } else {
        m_transport->stats().rtpSentFail.fetch_add(1);
    }
}

// Builds and sends one probe. The first four bytes stay zero to mark a control packet; flags sit
// at 16, this side's id, key, strm and candidate id from 20, the peer's four from 36, the send
// time at 52 and ten counters from 56. A missing candidate is written as id 0. Nothing is sent
// while the channel is Down or has no destination.
void DirectRTPChannel::sendPing()
{
    if (status == Down || m_peer.port() == 0 || !m_transport) return;
    const auto& my = m_transport->my();
    const auto& peer = m_transport->peer();
    uint8_t p[kPingSize] = {};
    putLE32(p + 4, kPingType);
    putLE32(p + 8, 1);
    putLE32(p + 12, 1);
    putLE32(p + 16, active ? 2 : 0);
    putLE32(p + 20, my.id);
    putLE32(p + 24, my.key);
    putLE32(p + 28, my.strm);
    putLE32(p + 32, m_local ? m_local->id : 0);
    putLE32(p + 36, peer.id);
    putLE32(p + 40, peer.key);
    putLE32(p + 44, peer.strm);
    putLE32(p + 48, m_remote ? m_remote->id : 0);
    uint32_t counters[10];
    m_transport->stats().exportCounters(counters);
    for (int i = 0; i < 10; ++i) putLE32(p + 56 + 4 * i, counters[i]);
    // This is the sender's own clock. The peer returns it unchanged, so the two clocks needn't
    // agree.
    putLE32(p + 52, nowMs());
    bool ok = sendRTPPing(p, kPingSize);
    countProbeSend(ok);
}

void DirectRTPChannel::onPacket(const uint8_t* data, uint32_t size, const udp::endpoint& from)
{
    if (!m_transport) return;
    // Only the peer candidate's endpoint is heard (and the STUN responder's answers); anything
    // else is dropped and counted.
    if (m_peer.port() == 0 || from != m_peer) {
        // The size is tested first, which keeps the reads at 0 and 4 inside the datagram.
        if (size == kStunSize && getLE32(data) == 0 && getLE32(data + 4) == kCommandType && isCommandSource(from))
            onCommandPacket(data);
        else
            m_transport->stats().rtpRecvFail.fetch_add(1);
        return;
    }
    if (size < 8) {
        LOG_FLT("MTE::P2P::DirectRTPChannel[%p] too small UDP packet %u", static_cast<void*>(this), size);
        m_transport->stats().rtpRecvFail.fetch_add(1);
        return;
    }
    // An RTP or RTCP packet starts with its version bits, which make the first byte nonzero, so
    // four zero bytes can only be a control packet. The second byte then tells RTCP (192, 200 to
    // 207) from RTP.
    if (getLE32(data) != 0) {
        if (data[1] == 192 || (data[1] >= 200 && data[1] <= 207))
            m_transport->onRTCPReceived(data, size);
        else
            m_transport->onRTPReceived(data, size);
        return;
    }
    uint32_t type = getLE32(data + 4);
    if (type == kPingType && size == kPingSize) {
        uint8_t packet[kPingSize];
        // A copy, because onPing() turns the packet into its reply in place while the receive
        // buffer is const.
        std::memcpy(packet, data, kPingSize);
        // Bit 1 marks a pong and bit 2 says that the sender has this channel active. Read before
        // onPing() overwrites the field with the reply's flags.
        uint32_t flags = getLE32(packet + 16);
        if (flags & 1)
            onPong(packet);
        else
            onPing(packet);
        bool mark = (flags & 2) != 0;
        if (mark != activeOnPeer) {
            activeOnPeer = mark;
            changedAt = nowMs();
            LOG_DBG("MTE::P2P::DirectRTPChannel[%p] set ActiveOnPeer mark to %s", static_cast<void*>(this),
                    mark ? "TRUE" : "FALSE");
        }
        // The peer uses a channel that is stopped here. The selection runs again, and shouldRun()
        // now answers true because of the mark.
        if (activeOnPeer && !started && m_transport) m_transport->selectActiveChannel(false);
        return;
    }
    if (type == kCommandType && size == kStunSize) {
        onCommandPacket(data);
        return;
    }
    m_transport->stats().rtpRecvFail.fetch_add(1);
    LOG_FLT("MTE::P2P::DirectRTPChannel[%p] bad command packet type %u size %u", static_cast<void*>(this), type, size);
}

namespace {

// Logs a declined probe and answers false when the four fields at offset differ from the expected.
bool fieldsMatch(const uint8_t* packet, uint32_t offset, const char* what, uint32_t id, uint32_t key, uint32_t strm,
                 const ICECandidate* candidate)
{
    // Same order as sendPing() writes at 20 and at 36: id, key, strm, candidate id.
    uint32_t f[4] = {getLE32(packet + offset), getLE32(packet + offset + 4), getLE32(packet + offset + 8),
                     getLE32(packet + offset + 12)};
    // The ids and keys prove a side's packets: masked, as the peer info is.
    if (!candidate) {
        LOG_FLT(
            "MTE::P2P decline P2P ping packet, bad %s ([********, ********, %u, (nil)] vs [********, ********, %u, %u])",
            what, strm, f[2], f[3]);
        return false;
    }
    if (f[0] != id || f[1] != key || f[2] != strm || f[3] != candidate->id) {
        LOG_FLT(
            "MTE::P2P decline P2P ping packet, bad %s ([********, ********, %u, %u] vs [********, ********, %u, %u])",
            what, strm, candidate->id, f[2], f[3]);
        return false;
    }
    return true;
}

} // namespace

// Answers a ping by rewriting it: the flags and counters become this side's, while identities and
// send time go back as they came. Both identities must match first; the receiver's fields are this
// side's and the sender's are the peer's. A ping alone doesn't establish the channel, as it proves
// only the incoming direction.
void DirectRTPChannel::onPing(uint8_t* packet)
{
    const auto& my = m_transport->my();
    const auto& peer = m_transport->peer();
    if (!fieldsMatch(packet, 36, "PING Receiver", my.id, my.key, my.strm, m_local.get())) return;
    if (!fieldsMatch(packet, 20, "PING Sender", peer.id, peer.key, peer.strm, m_remote.get())) return;
    uint32_t flags = 1;
    if (active) {
        m_transport->stats().rtpRecv.fetch_add(1);
        uint32_t counters[10];
        // Taken out before the reply's own counters overwrite the same bytes below. The -1 stands
        // in place of a round-trip time, which a ping can't give.
        for (int i = 0; i < 10; ++i) counters[i] = getLE32(packet + 56 + 4 * i);
        m_transport->stats().importPeerCounters(counters, -1);
        flags = 3;
    }
    putLE32(packet + 16, flags);
    uint32_t own[10];
    m_transport->stats().exportCounters(own);
    for (int i = 0; i < 10; ++i) putLE32(packet + 56 + 4 * i, own[i]);
    bool ok = sendRTPPing(packet, kPingSize);
    if (status == Pending) {
        LOG_DBG("MTE::P2P::DirectRTPChannel[%p] receive PING on pending channel, send PING now",
                static_cast<void*>(this));
        // Asks for a pong right away, so this side can become Established without waiting for its
        // next timer tick.
        sendPing();
    }
    countProbeSend(ok);
}

// Completes a probe begun by sendPing(). The identities are the ones this side wrote, so here the
// sender's fields must be its own and the receiver's the peer's, the reverse of onPing().
void DirectRTPChannel::onPong(const uint8_t* packet)
{
    const auto& my = m_transport->my();
    const auto& peer = m_transport->peer();
    if (!m_local) {
        // Called for its log line alone; without a local candidate it can't match.
        fieldsMatch(packet, 20, "PONG Sender", my.id, my.key, my.strm, nullptr);
        return;
    }
    if (!fieldsMatch(packet, 20, "PONG Sender", my.id, my.key, my.strm, m_local.get())) return;
    if (!fieldsMatch(packet, 36, "PONG Receiver", peer.id, peer.key, peer.strm, m_remote.get())) return;
    uint32_t now = nowMs();
    // Set before the channel can turn Established below, since onTimer() measures its 2 s limit
    // from this time.
    lastPongAt = now;
    // A ping stamped 1000 whose answer arrives at 1045 gives 45 ms.
    uint32_t rtt = now - getLE32(packet + 52);
    rttSum += rtt;
    ++rttCount;
    // The samples form a ring of ten. The 11th lands in slot 0, so the sum first drops the 1st:
    // ten samples of 40 sum to 400, and an 11th of 140 gives 400 + 140 - 40 = 500, average 50.
    uint32_t slot = (rttCount - 1) % 10;
    if (rttCount > 10) {
        rttSum -= rttSamples[slot];
        rttAvg = rttSum / 10;
    } else {
        rttAvg = rttSum / rttCount;
    }
    rttSamples[slot] = rtt;
    rttLast = rtt;
    if (rttCount == 1) {
        rttMin = rttMax = rtt;
    } else {
        if (rtt < rttMin) rttMin = rtt;
        if (rtt > rttMax) rttMax = rtt;
    }
    if (status == Pending) {
        LOG_DBG("MTE::P2P:: DirectRTPChannel[%p] receive PONG on pending channel, swich to ESTABLISHED (RTT: %u)",
                static_cast<void*>(this), rtt);
        setStatus(Established);
    }
    if (active) {
        m_transport->stats().rtpRecv.fetch_add(1);
        uint32_t counters[10];
        for (int i = 0; i < 10; ++i) counters[i] = getLE32(packet + 56 + 4 * i);
        m_transport->stats().importPeerCounters(counters, static_cast<int32_t>(rtt));
    }
}

void DirectRTPChannel::onTimer()
{
    sendPing();
    uint32_t now = nowMs();
    // Falls back to Pending, not Down: the pings go on, and the next matching pong establishes the
    // channel again.
    if (status == Established && now - lastPongAt > 2000) {
        LOG_FLT("MTE::P2P DirectRTPChannel[%p] last PONG received more then %u msec ago, switch to pending ...",
                static_cast<void*>(this), now - lastPongAt);
        setStatus(Pending);
    }
}

// Appends one status line. The ping figures are maximum, average, minimum and last, in ms; a line
// over 255 characters is cut.
void DirectRTPChannel::describe(std::string& out) const
{
    char line[256];
    std::snprintf(line, sizeof(line),
                  "%s started: %s, state: %s, active: %s, active on peer: %s, ping: %u/%u/%u/%u, age: %u sec",
                  name.c_str(), started ? "YES" : "NO", statusName(status), active ? "YES" : "NO",
                  activeOnPeer ? "YES" : "NO", rttMax, rttAvg, rttMin, rttLast, (nowMs() - changedAt) / 1000);
    out += line;
}

void LANRTPChannel::start(int32_t index)
{
    DirectRTPChannel::start(index);
    if (!m_local && m_transport) {
        std::string localIp;
        if (auto sbc = m_transport->sbc()) {
            Utils::MutexLock guard(sbc->lock);
            localIp = sbc->localIPv4;
        }
        if (localIp.empty()) {
            LOG_WRN("MTE::P2P::LANRTPChannel::start() local IP is empty");
        } else if (m_socket && !m_socket->socket().is_open() && m_socket->bind(m_transport->media() == 1)) {
            refreshLocalCandidate();
            m_socket->startReceive();
        }
    }
    // Covers a socket that was already open. After the call above it finds the candidate unchanged
    // and returns.
    refreshLocalCandidate();
    checkStatus();
}

void LANRTPChannel::onTimer()
{
    DirectRTPChannel::onTimer();
    if (started) refreshLocalCandidate();
}

// Announces this host's address and the bound port as the LAN candidate. It runs on each timer
// tick while started, so a changed address is noticed and replaces the old candidate.
void LANRTPChannel::refreshLocalCandidate()
{
    if (!m_transport || !m_socket || !m_socket->socket().is_open()) return;
    std::string localIp;
    if (auto sbc = m_transport->sbc()) {
        Utils::MutexLock guard(sbc->lock);
        localIp = sbc->localIPv4;
    }
    if (localIp.empty()) return;
    // localIPv4 holds hexadecimal digits, not dotted text: "7F" would be read as 127.
    uint32_t ip4 = static_cast<uint32_t>(std::strtoul(localIp.c_str(), nullptr, 16));
    uint32_t port = m_socket->localPort();
    if (const char* over = std::getenv("ZN_P2P_LOCAL_IP")) {
        boost::system::error_code ec;
        auto address = boost::asio::ip::make_address_v4(over, ec);
        if (!ec) {
            LOG_WRN("MTE::P2P replace local IP [%s] to [%s] by ZN_P2P_LOCAL_IP environment variable",
                    boost::asio::ip::address_v4(ip4).to_string().c_str(), over);
            ip4 = address.to_uint();
        }
    }
    // Without this test each tick would send the same candidate to the peer again.
    if (m_local && m_local->ip4 == ip4 && m_local->port == port) return;
    if (m_local) {
        LOG_DBG("MTE::P2P::LANRTPChannel[%p] My ICE candidate changed, update it ...", static_cast<void*>(this));
        m_transport->removeMyICE(m_local.get());
    }
    m_local = ICECandidate::create(ICECandidate::LAN, 80000, ip4, port);
    m_transport->addMyICE(m_local);
}

// Opens the socket and asks the STUN server how this host looks from outside. The local candidate
// comes only with the answer, in onCommandPacket(), so the channel stays Down until then. An
// already open socket is left as it is.
void STUNRTPChannel::start(int32_t index)
{
    DirectRTPChannel::start(index);
    if (!m_transport) return;
    if (m_transport->stunPort() == 0) {
        LOG_WRN("MTE::P2P::STUNRTPChannel[%p] STUN address unknown, skip STUN channel", static_cast<void*>(this));
        return;
    }
    if (!m_socket || m_socket->socket().is_open()) return;
    if (!m_socket->bind(m_transport->media() == 1)) return;
    boost::system::error_code ec;
    // The host must be an IPv4 literal; no name lookup is done, so a host name ends here with an
    // error.
    auto address = boost::asio::ip::make_address_v4(m_transport->stunHost(), ec);
    if (ec) {
        LOG_PNC("MTE::P2P::STUNRTPChannel[%p] fail start channel: %s", static_cast<void*>(this), ec.message().c_str());
        return;
    }
    m_stun = udp::endpoint(address, static_cast<uint16_t>(m_transport->stunPort()));
    m_socket->startReceive();
    sendRequest();
    sendRequest();
}

// Carries id, key and strm at 20, 24 and 28, where onCommandPacket() looks for them in the answer.
// Does nothing until start() has set the server's endpoint.
void STUNRTPChannel::sendRequest()
{
    if (m_stun.port() == 0 || !m_transport || !m_socket) return;
    uint8_t r[kStunSize] = {};
    putLE32(r + 4, kCommandType);
    putLE32(r + 8, 1);
    putLE32(r + 20, m_transport->my().id);
    putLE32(r + 24, m_transport->my().key);
    putLE32(r + 28, m_transport->my().strm);
    m_socket->sendTo(r, kStunSize, m_stun);
}

// Repeats the request while the channel isn't Established, which replaces lost answers and picks
// up a changed outside address.
void STUNRTPChannel::onTimer()
{
    DirectRTPChannel::onTimer();
    if (status == Established) return;
    if (m_countdown > 0) {
        --m_countdown;
        return;
    }
    sendRequest();
    // With a peer destination known, one tick is skipped after each request, so requests go out on
    // every second tick; without one they go out on every tick.
    m_countdown = m_peer.port() != 0 ? 1 : 0;
}

// Takes the outside address and port from the answer, but only if it echoes this transport's id,
// key and strm. An answer that repeats the known pair changes nothing; a different pair replaces
// the candidate and is sent to the peer.
void STUNRTPChannel::onCommandPacket(const uint8_t* p)
{
    const auto& my = m_transport->my();
    if (getLE32(p + 20) != my.id || getLE32(p + 24) != my.key || getLE32(p + 28) != my.strm || getLE32(p + 32) != 0) {
        LOG_FLT("MTE::P2P:: decline STUN response ([********, ********, %u, %u] vs [********, ********, %u, %u])",
                my.strm, 0u, getLE32(p + 28), getLE32(p + 32));
        return;
    }
    uint32_t ip4 = getLE32(p + 12), port = getLE32(p + 16);
    if (m_local && m_local->ip4 == ip4 && m_local->port == port) return;
    if (m_local) {
        LOG_DBG("MTE::P2P::STUNRTPChannel[%p] My ICE candidate changed, update it ...", static_cast<void*>(this));
        m_transport->removeMyICE(m_local.get());
    } else {
        LOG_DBG("MTE::P2P::STUNRTPChannel[%p] receive STUN response %08X:%u", static_cast<void*>(this), ip4, port);
    }
    m_local = ICECandidate::create(ICECandidate::STUN, 60000, ip4, port);
    m_transport->addMyICE(m_local);
    checkStatus();
}

void STUNRTPChannel::reset()
{
    DirectRTPChannel::reset();
    // With no endpoint sendRequest() stays idle until the next start() sets it again.
    m_stun = udp::endpoint();
    m_countdown = 0;
}

} // namespace qv::MTE::P2P

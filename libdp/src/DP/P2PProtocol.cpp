/*
 * Runs the handshake of a peer link and then routes its packets to the streams and the host. The
 * connecting side sends P2PHello, the accepting side checks it and answers P2PWelcome, and the
 * connecting side checks that and sends Ready. Each side sets m_linked once its checks and the
 * host's acceptHandshake() have passed, and stream lookups throw before that. Broken protocol
 * rules throw, while a peer that is merely refused gets a bye.
 */
#include "DP/P2PProtocol.h"

#include "ASIO/IOStream.h"
#include "DP/BaseStream.h"
#include "DP/P2PHost.h"
#include "DP/Packets/P2PPackets.h"
#include "DP/Packets/StaticPacket.h"
#include "Exception.h"
#include "Log/Log.h"
#include "Log/Redact.h"

#include <cstring>
#include <string>

namespace DP {

using namespace Packets;

// Only a connecting link waits for a first packet, since only that side reports success or failure
// of its dialling to the host.
P2PProtocol::P2PProtocol(P2PHost& host, Role role)
    : m_host(host), m_role(role), m_firstPacketPending(role == Connecting)
{
    m_name = role == Accepted ? "DP::P2PSrvProto" : "DP::P2PCliProto";
}

P2PProtocol::~P2PProtocol() = default;

void P2PProtocol::onConnected(ASIO::IOStream* stream)
{
    P2PBaseProtocol::onConnected(stream);
    // The dialled node's DID and KEY must be set before the connection comes up, as they go out
    // here. The accepting side stays silent and learns its peer from the hello.
    if (m_role == Connecting) send(new P2PHello(m_peerDid, m_peerKey, m_host.myDid(), m_host.myKey()));
}

void P2PProtocol::onDisconnected(ASIO::IOStream* stream)
{
    // Runs even for a stopped session, because the base has to take this link off its streams.
    P2PBaseProtocol::onDisconnected(stream);
    if (!m_host.isRunning()) return;
    if (m_role == Connecting && m_firstPacketPending) {
        // A dialled link that never got a packet reports both failure and closing. The flag is
        // cleared first so that failure is reported once, and the catch makes sure a
        // std::exception from that handler does not keep onLinkClosed() from being called.
        m_firstPacketPending = false;
        try {
            m_host.onLinkFailed(m_peerDid, this);
        } catch (const std::exception& e) {
            LOG_PNC("Error in onFailVP handler: %s", e.what());
        }
    }
    m_host.onLinkClosed(m_peerDid, this);
}

bool P2PProtocol::onRTT(uint32_t ms)
{
    // Read before the base call, which takes the new sample into m_rtt; afterwards the old minimum
    // would be lost.
    const uint32_t oldMin = m_rtt.min;
    const bool first = P2PBaseProtocol::onRTT(ms);
    if (!first && ms >= oldMin) return first;
    if (!m_host.isCurrentLink(m_peerDid, this)) return first;
    // A first sample is reported at once, whatever its size. Later only a new minimum counts: from
    // 50 ms, a sample of 35 sends another ping, one of 15 is reported, and one of 50 has already
    // returned above.
    if (!first && m_rtt.min > 20)
        sendPing(); // refine the minimum
    else
        m_host.onLinkFigures(m_peerDid, this);
    return first;
}

RefObj::Ptr<BaseStream> P2PProtocol::getStream(uint32_t conferenceId, uint32_t streamId)
{
    // Gives the packets handled in the base class the same handshake check and logging as those
    // handled here.
    return lookup("getStream", conferenceId, streamId);
}

RefObj::Ptr<BaseStream> P2PProtocol::lookup(const char* operation, uint32_t conferenceId, uint32_t streamId)
{
    // Using a stream before the handshake breaks the protocol and throws. An unknown conference or
    // stream just gives null, which callers must expect.
    if (m_peerDid == 0 || !m_linked)
        throwExceptionf("P2PProtocol::%s - node not assigned. Missing HELLO/Welcome ?", operation);
    std::string name;
    if (!m_host.findConference(conferenceId, name)) {
        LOG_FLT("P2PProtocol::%s - conference %u not found", operation, conferenceId);
        return nullptr;
    }
    RefObj::Ptr<BaseStream> s = m_host.findStream(conferenceId, streamId);
    // The conference name is all a node needs to join: its length only.
    if (!s)
        LOG_FLT("P2PProtocol::%s - stream %u not found in conference %u '%s'", operation, streamId, conferenceId,
                Log::textSize(name).c_str());
    return s;
}

bool P2PProtocol::peerIsAnnounced(uint32_t did, uint32_t key, const char* where)
{
    uint32_t announcedKey = 0, flags = 0;
    // DID 0 is refused before the host is asked.
    if (did == 0 || !m_host.nodeInfo(did, announcedKey, flags)) {
        LOG_WRN("P2PProtocol::%s - node %u is not known in any conference, refuse the link", where, did);
        return false;
    }
    if (announcedKey != key) {
        // A refused KEY may be a near miss of the real one: masked, as every node KEY is.
        LOG_WRN("P2PProtocol::%s - node %u sent KEY ******** but was announced with another one, refuse the link",
                where, did);
        return false;
    }
    // A system proxy passes even when ordinary links are switched off: flags 3 & 2 gives 2 and is
    // let through, flags 1 & 2 gives 0 and is refused.
    if (!(flags & P2PHost::kSystemProxyFlag) && !m_host.linksToOrdinaryNodes()) {
        LOG_DBG("P2PProtocol::%s - links to ordinary node %u are switched off", where, did);
        return false;
    }
    return true;
}

void P2PProtocol::applyPacket(BasePacket* p)
{
    if (!m_host.isRunning()) return;
    // Whatever packet comes first counts as success, even before the handshake is done: it shows
    // that the dialled connection delivers, not who is at the other end.
    if (m_firstPacketPending) {
        m_firstPacketPending = false;
        m_host.onLinkSucceeded(m_peerDid, this);
    }
    switch (p->type()) {
    case Type::Ready:
        if (m_role != Accepted || !m_linked) {
            LOG_DBG("%s: READY before the handshake ignored", m_name);
            return;
        }
        // Ready takes one ping off the outstanding count, but not below zero, before the next ping
        // is sent.
        if (outstandingPings) --outstandingPings;
        sendPing();
        return;
    case Type::P2PHello: onHello(p); return;
    case Type::P2PWelcome: onWelcome(p); return;
    case Type::P2PStrmData: {
        auto* d = static_cast<P2PStrmData*>(p);
        // Data for a stream not found here is answered with an unsubscribe, so that the peer can
        // stop sending it. Without a handshake lookup() throws, so no such answer goes out.
        if (RefObj::Ptr<BaseStream> s = lookup("onStrmData", d->conferenceId(), d->streamId()))
            s->onStreamData(d, m_peerDid, m_stream);
        else
            sendUnSubscribe(d->conferenceId(), d->streamId());
        return;
    }
    case Type::P2PStrmSubscribe: {
        auto* r = static_cast<P2PStrmSubscribe*>(p);
        if (RefObj::Ptr<BaseStream> s = lookup("onStrmSubscribe", r->conferenceId(), r->streamId()))
            s->onStrmSubscribe(m_stream, r->fromIndex(), m_peerVersion);
        return;
    }
    case Type::P2PStrmUnSubscribe: {
        auto* r = static_cast<P2PStrmUnSubscribe*>(p);
        // The link stays up and its stream list stays in use, so notifyProtocol is true here,
        // unlike on a disconnect.
        if (RefObj::Ptr<BaseStream> s = lookup("onStrmUnSubscribe", r->conferenceId(), r->streamId()))
            s->unSubscribe(m_stream, true);
        return;
    }
    case Type::P2PStrmSubscribed: {
        auto* r = static_cast<P2PStrmSubscribed*>(p);
        if (RefObj::Ptr<BaseStream> s = lookup("onStrmSubscribed", r->conferenceId(), r->streamId()))
            s->onSubscribed(r, m_peerDid, m_stream);
        return;
    }
    case Type::P2PStrmDataAck: {
        auto* r = static_cast<P2PStrmDataAck*>(p);
        if (RefObj::Ptr<BaseStream> s = lookup("onStrmDataAck", r->conferenceId(), r->streamId()))
            s->onDataAck(m_stream, r);
        return;
    }
    case Type::P2PStrmDecline: {
        auto* r = static_cast<P2PStrmDecline*>(p);
        if (RefObj::Ptr<BaseStream> s = lookup("onStrmDecline", r->conferenceId(), r->streamId()))
            s->onStrmDecline(m_stream, r->reason());
        return;
    }
    case Type::P2PLimitsInfo:
        // A limit from a link that is not the peer's current one is dropped without an error.
        if (m_linked && m_host.isCurrentLink(m_peerDid, this))
            m_host.onLimitsInfo(m_peerDid, static_cast<P2PLimitsInfo*>(p)->limit());
        return;
    case Type::P2PNodeData: onNodeData(p); return;
    case Type::P2PDCNodeData: onDCNodeData(p); return;
    // The range test relies on the stream packet types being numbered in one run from P2PStrmPing
    // to P2PStrmRDataAck. For pings it is the only handshake check, as the base answers them
    // without a stream lookup.
    default:
        // Stream-level packets need the handshake too.
        if (!m_linked && p->type() >= Type::P2PStrmPing && p->type() <= Type::P2PStrmRDataAck)
            throwExceptionf("P2PProtocol::%s - node not assigned. Missing HELLO/Welcome ?", "getStream");
        P2PBaseProtocol::applyPacket(p);
    }
}

void P2PProtocol::onHello(const BasePacket* packet)
{
    auto* h = static_cast<const P2PHello*>(packet);
    if (m_role != Accepted) throwExceptionf("%s: HELLO on the connecting side", m_name);
    if (m_linked) throwExceptionf("%s: second HELLO on a linked connection", m_name);
    if (!m_host.isRunning()) {
        LOG_INF("Receive HELLO to closed DP Session");
        sendBye();
        return;
    }
    if (h->dstDid() != m_host.myDid())
        throwExceptionf("P2PProtocol::onHello() incorrect DID (got %u need %u)", h->dstDid(), m_host.myDid());
    if (h->dstKey() != m_host.myKey())
        throwExceptionf("P2PProtocol::onHello() incorrect KEY (got ******** need ********)"); // logged: masked
    if (!peerIsAnnounced(h->srcDid(), h->srcKey(), "onHello()")) {
        sendBye();
        return;
    }
    // Set before acceptHandshake() so the link already carries its peer when the host decides. If
    // the host refuses, m_linked stays false, but a later onDisconnected() still names this DID.
    m_peerDid = h->srcDid();
    m_peerKey = h->srcKey();
    if (!m_host.acceptHandshake(m_peerDid, this)) {
        sendBye();
        return;
    }
    m_peerVersion = h->version();
    m_linked = true;
    // The welcome goes out ahead of the ping, because the connecting side is not linked until it
    // has read it.
    send(new P2PWelcome(m_peerDid, m_peerKey, m_host.myDid(), m_host.myKey()));
    sendPing();
}

void P2PProtocol::onWelcome(const BasePacket* packet)
{
    auto* w = static_cast<const P2PWelcome*>(packet);
    if (m_role == Accepted) throwException("Received WELCOME packet on server side!");
    if (m_linked) throwExceptionf("%s: second WELCOME on a linked connection", m_name);
    if (!m_host.isRunning()) {
        LOG_INF("Receive WELCOME to closed DP Session");
        sendBye();
        return;
    }
    // The addressed KEY is this node's own, echoed from the hello: only the DID is compared.
    if (w->dstDid() != m_host.myDid()) {
        // Node keys are masked: whoever holds one speaks as its node.
        LOG_FLT("Receive WELCOME for not our node (receive: %u ********, have: %u, ********)", w->dstDid(),
                m_host.myDid());
        sendBye();
        return;
    }
    // The node that answers must be the one dialled, with the KEY the server announced.
    if (w->srcDid() != m_peerDid || w->srcKey() != m_peerKey ||
        !peerIsAnnounced(w->srcDid(), w->srcKey(), "onWelcome()")) {
        // Also reached when peerIsAnnounced() refuses the very node that was dialled, for example
        // because its announced KEY has changed since. Both DIDs printed here are then equal, and
        // the reason is in the line logged just before.
        LOG_FLT("Receive WELCOME from node %u KEY ******** but dialled %u", w->srcDid(), m_peerDid);
        sendBye();
        return;
    }
    if (!m_host.acceptHandshake(m_peerDid, this)) {
        LOG_DBG("HandShake ignored, close this P2P connection");
        sendBye();
        return;
    }
    m_peerVersion = w->version();
    m_linked = true;
    // The accepting side ignores Ready until it is linked, which it is by now, since it sets
    // m_linked before it sends the welcome.
    send(StaticPacket::ready());
    if (outstandingPings) --outstandingPings;
    sendPing();
}

void P2PProtocol::onNodeData(BasePacket* packet)
{
    auto* d = static_cast<P2PNodeData*>(packet);
    if (!m_linked) throwExceptionf("P2PProtocol::%s - node not assigned. Missing HELLO/Welcome ?", "onNodeData");
    if (d->addressed() != m_host.myDid())
        throwExceptionf("P2PProtocol::onNodeData() receive node data to %u but our node is %u", d->addressed(),
                        m_host.myDid());
    // Only a system proxy may pass on another node's data. The flags looked up are those of the
    // peer, not of the sender: on a link to node 7, a packet from node 9 passes if 7 is a proxy
    // and throws otherwise.
    if (d->sender() != m_peerDid) {
        uint32_t key = 0, flags = 0;
        if (!m_host.nodeInfo(m_peerDid, key, flags))
            throwExceptionf("P2PProtocol::onNodeData() - node %u not found for connection", m_peerDid);
        if (!(flags & P2PHost::kSystemProxyFlag))
            throwExceptionf("P2PProtocol::onNodeData() - sender %u but this connection relate to %u", d->sender(),
                            m_peerDid);
    }
    // The host gets the sender named in the packet, which behind a proxy differs from the peer of
    // this link.
    m_host.onNodeData(d->sender(), d);
}

void P2PProtocol::onDCNodeData(BasePacket* packet)
{
    auto* d = static_cast<P2PDCNodeData*>(packet);
    if (m_host.interceptDCNodeData(d)) return;
    uint32_t key = 0, flags = 0;
    if (!m_linked || !m_host.nodeInfo(m_peerDid, key, flags))
        throwExceptionf("P2PProtocol::onDCNodeData() - node %u not found for connection", m_peerDid);
    if (!(flags & P2PHost::kSystemProxyFlag))
        throwException("P2PProtocol::onDCNodeData() - receive DC N2N data from regular node (not a system proxy)");
    std::string cnfName;
    // Only the conference's existence matters here; its name is not used further.
    if (!m_host.findConference(d->conferenceId(), cnfName))
        throwExceptionf("Receive DC Node data to unknown conference %u", d->conferenceId());
    const char* sender = d->getCStr(16, "");
    const char* addressed = d->getCStr(17, "");
    uint32_t size = 0;
    const uint8_t* bytes = nullptr;
    KVPacket::Iterator it(*d);
    // Takes the first entry named 18 that is binary and skips one of another type. If there is
    // none, the host is called with size 0 and a null pointer.
    while (it.next())
        if (it.name() == 18 && it.type() == KVPacket::KVT_BIN) {
            it.getBinary(size, bytes);
            break;
        }
    const std::string me = m_host.myName();
    // The name is compared only up to its first colon: "node1:x" becomes "node1". Without a colon
    // find() gives npos, and substr() keeps the whole name.
    const std::string shortMe = me.substr(0, me.find(':'));
    if (shortMe != addressed) throwExceptionf("Receive DC Node data for different node [%s]", addressed);
    m_host.onDCNodeData(sender, size, bytes);
}

} // namespace DP

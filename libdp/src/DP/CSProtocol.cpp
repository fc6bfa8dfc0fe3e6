/*
 * Turns packets from the DP server into calls on the session behind CSHost. Ready is answered with
 * one Hello built from the host's values; other packets are cast by their type and most of them
 * are passed on. The host looks up conferences and streams, and a failed lookup is only logged, so
 * the link carries on. Types not handled here go down to ControlProtocol.
 */
#include "DP/CSProtocol.h"

#include "ASIO/Connection.h"
#include "DP/CSHost.h"
#include "DP/Packets/ControlPackets.h"
#include "Exception.h"
#include "Log/Log.h"
#include "Log/Redact.h"

namespace DP {

using namespace Packets;

CSProtocol::CSProtocol(CSHost& host) : m_host(host) {}

CSProtocol::~CSProtocol() = default;

void CSProtocol::onConnected(ASIO::IOStream* stream)
{
    // With the session stopped, the call goes straight to IProtocol and skips the connect step of
    // the protocol classes in between, so the stream is attached without starting the protocol's
    // own work.
    if (m_host.isRunning())
        ControlProtocol::onConnected(stream);
    else
        Protocols::IProtocol::onConnected(stream);
}

void CSProtocol::onDisconnected(ASIO::IOStream* stream)
{
    // The base finishes its own teardown before the host hears of the loss. The host is told even
    // when the session is not running.
    ControlProtocol::onDisconnected(stream);
    m_host.onServerLinkClosed(this);
}

void CSProtocol::onReady()
{
    // One object serves one handshake: nothing in this class sets the flag back, not even a
    // disconnect, so a second Ready throws.
    if (m_helloSent) throwException("CSProtocol::onReady() - hello packet already sent !");
    uint32_t ip = 0;
    // The host's address wins. Otherwise the connection's own is used, but only if the stream
    // really is an ASIO::Connection; for another kind the cast gives null and ip is left alone.
    if (!m_host.localIPv4(ip))
        if (auto* c = dynamic_cast<ASIO::Connection*>(m_stream)) ip = c->getLocalIPv4();
    auto* hello = new Hello(m_host.nodeFlags(), ip, m_host.p2pPort());
    hello->addCStr(1, m_host.nodeName());
    const std::string attribute = m_host.attribute();
    // The attribute is left out when empty, while the name goes in whatever it holds.
    if (!attribute.empty()) hello->addCStr(8, attribute);
    send(hello);
    // Set only after send() returns, so an exception while the Hello is built leaves the flag
    // false.
    m_helloSent = true;
}

void CSProtocol::applyPacket(BasePacket* p)
{
    // This also drops Ready and the packets that the default case would give to the base, so no
    // Hello leaves while the session is stopped.
    if (!m_host.isRunning()) return;
    // The static_casts below are unchecked and rely on type() matching the class that makePacket()
    // built for it.
    switch (p->type()) {
    case Type::NodeInfo: {
        auto* n = static_cast<NodeInfo*>(p);
        LOG_DG2("DP:: receive Node info for CID: %u, NID: %u", n->conferenceId(), n->nodeId());
        if (!m_host.onNodeInfo(*n)) LOG_PNC("DP:: onNodeInfo conference %u not found", n->conferenceId());
        return;
    }
    case Type::Welcome: {
        auto* w = static_cast<Welcome*>(p);
        // The node's key lets whoever holds it speak as the node: never logged.
        LOG_DBG("DP:: My DID %u, My KEY ********, MyNet: 0x%08X", w->did(), w->net());
        m_host.onWelcome(this, w->did(), w->key(), w->net());
        return;
    }
    case Type::CnfJoined: {
        auto* j = static_cast<CnfJoined*>(p);
        LOG_DBG("CSProtocol::onCnfJoined(%u)", j->conferenceId());
        m_host.onCnfJoined(j->conferenceId(), j->name(), j->attribute());
        return;
    }
    case Type::CnfLeave: {
        auto* l = static_cast<CnfLeave*>(p);
        LOG_DG2("DP:: receive CnfLeave CID: %u, NID: %u", l->conferenceId(), l->nodeId());
        if (!m_host.onCnfLeave(l->conferenceId(), l->nodeId()))
            LOG_PNC("CSProtocol::onCnfLeave conference %u not found", l->conferenceId());
        return;
    }
    case Type::CnfKicked: {
        auto* k = static_cast<CnfKicked*>(p);
        LOG_INF("DP:: onCnfKicked(%u)", k->conferenceId());
        m_host.onCnfKicked(k->conferenceId());
        return;
    }
    case Type::Ready: onReady(); return;
    case Type::HelloDeclined:
        LOG_FLT("DP:: server decline our HELLO packet: %s", static_cast<HelloDeclined*>(p)->reason());
        return;
    case Type::CnfDeclined: {
        auto* d = static_cast<CnfDeclined*>(p);
        // Only the size of the conference name is logged, since the name is all a node needs to
        // join; the host still gets it in full.
        LOG_FLT("DP:: server decline join to conference '%s': %s", Log::textSize(d->name()).c_str(), d->reason());
        m_host.onCnfDeclined(d->name(), d->reason());
        return;
    }
    case Type::StrmStarted: {
        auto* s = static_cast<StrmStarted*>(p);
        LOG_DBG("DP:: onStrmStarted(cnf:%u, node:%u, strm:%u)", s->conferenceId(), s->n0(), s->streamId());
        if (!m_host.onStrmStarted(*s))
            LOG_PNC("CSProtocol::onStrmStarted() conference %u not found", s->conferenceId());
        return;
    }
    case Type::StrmJoined: {
        auto* j = static_cast<StrmJoined*>(p);
        // The level is printed as unsigned, so a negative one shows up large: -1000000
        // (BaseStream::kNoLevel) reads 4293967296.
        LOG_DBG("DP:: onStrmJoined(cnf:%u, strm:%u, sn:%u, ln:%u, level:%u, delay:%u)", j->conferenceId(),
                j->streamId(), j->sn(), j->ln(), static_cast<uint32_t>(j->level()), j->delay());
        // Three outcomes instead of a bool, so the log can tell a missing stream from a missing
        // conference; Done needs no action.
        switch (m_host.onStrmJoined(*j)) {
        case CSHost::Lookup::NoStream:
            LOG_PNC("CSProtocol::onStrmJoined() stream %u not found in conference %u", j->streamId(),
                    j->conferenceId());
            break;
        case CSHost::Lookup::NoConference:
            LOG_PNC("CSProtocol::onStrmJoined() conference %u not found", j->conferenceId());
            break;
        default: break;
        }
        return;
    }
    case Type::StrmStoped: {
        auto* s = static_cast<StrmStoped*>(p);
        LOG_DBG("DP:: onStrmStoped(cnf:%u, strm:%u)", s->conferenceId(), s->streamId());
        if (!m_host.onStrmStoped(s->conferenceId(), s->streamId()))
            LOG_PNC("CSProtocol::onStrmStoped() conference %u not found", s->conferenceId());
        return;
    }
    case Type::StrmInfo: {
        auto* s = static_cast<StrmInfo*>(p);
        LOG_DBG("DP:: onStrmInfo(cnf:%u, n0:%u, strm:%u)", s->conferenceId(), s->n0(), s->streamId());
        if (!m_host.onStrmInfo(*s)) LOG_PNC("CSProtocol::onStrmInfo() conference %u not found", s->conferenceId());
        return;
    }
    case Type::StrmDeclined: {
        auto* d = static_cast<StrmDeclined*>(p);
        LOG_FLT("DP:: server decline start stream '%s' in conference %u: %s", d->name(), d->conferenceId(),
                d->reason());
        m_host.onStrmDeclined(d->conferenceId(), d->name(), d->reason());
        return;
    }
    case Type::N2NInfo: m_host.onN2NInfo(*static_cast<N2NInfo*>(p)); return;
    default: ControlProtocol::applyPacket(p);
    }
}

} // namespace DP

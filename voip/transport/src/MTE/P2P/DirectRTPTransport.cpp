/*
 * Sets up and supervises a direct peer-to-peer media path. start() creates this side's identity
 * and secret, sends them through the signals object and lets the channels probe; the peer's info
 * and candidates arrive through setPeerInfo() and addPeerICE() and are handed on to the channels.
 * Encryption needs the secrets of both sides, so it is built by whichever of start() and
 * setPeerInfo() comes last. The timer ends a fruitless probe and compares running channels, and
 * stop() wipes both identities and leaves the channels ready for another start.
 */
#include "MTE/P2P/DirectRTPTransport.h"

#include "ASIO/EventLoop.h"
#include "ASIO/Timer.h"
#include "CryptoParams.h"
#include "Log/Log.h"
#include "MTE/MTEDebugPlugin.h"
#include "MTE/RTPAgent.h"
#include "SBCInfo.h"
#include "SDES.h"
#include "SDPParser.h"
#include "SignalRedact.h"
#include "Utils/Clock.h"

#include <sys/random.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace qv::MTE::P2P {

namespace {

// Shared by all transports of the process; start() adds 1, so numbering begins at 1 and not at the
// 0 that clear() leaves.
std::atomic<uint32_t> g_streams{0};

uint32_t nowMs()
{
    return static_cast<uint32_t>(Utils::monotonicMs());
}

// Makes this side's SRTP secret: 30 random bytes, a 16-byte key and a 14-byte salt, as 40 base64
// characters. getrandom() may return fewer bytes than asked, hence the loop. On failure the result
// is empty, and buildEncryption() then creates no encryption.
std::string newSec()
{
    std::string key(30, '\0');
    size_t got = 0;
    while (got < key.size()) {
        ssize_t n = getrandom(key.data() + got, key.size() - got, 0);
        if (n <= 0) return {};
        got += static_cast<size_t>(n);
    }
    std::string text = base64Encode(key);
    wipeSecret(key);
    return text;
}

} // namespace

// The form sent to the peer, secret included, and the one setPeerInfo() parses. Logs use
// toLogText() instead.
std::string DirectRTPTransport::PeerInfo::toText() const
{
    return "id:" + std::to_string(id) + ",key:" + std::to_string(key) + ",strm:" + std::to_string(strm) + ",sec:" + sec;
}

std::string DirectRTPTransport::PeerInfo::toLogText() const
{
    // The key proves the peer's packets: never in the log.
    return "id:" + std::to_string(id) + ",key:********,strm:" + std::to_string(strm);
}

void DirectRTPTransport::PeerInfo::clear()
{
    id = key = strm = 0;
    // Wiped before clear(), which only sets the length to zero and leaves the characters in
    // memory.
    wipeSecret(sec);
    sec.clear();
    candidates.clear();
}

DirectRTPTransport::DirectRTPTransport(ASIO::EventLoop& loop, std::shared_ptr<SBCInfo> sbc, RTPAgent* agent,
                                       int32_t media)
    : ARTPTransport(loop, std::move(sbc), agent, media, toWire(TransportType::Direct))
{
    LOG_DBG("MTE::P2P:: DirectRTPTransport[%p] create transport for media %i", static_cast<void*>(this), media);
    setRequireEncryption(true);
    std::string stun;
    if (m_sbc) {
        Utils::MutexLock guard(m_sbc->lock);
        stun = m_sbc->stunServer;
    }
    // Leading colons are dropped before the split, so "::host:3478" gives "host" and 3478. Text
    // without a port after the colon is refused.
    std::string_view s(stun);
    while (!s.empty() && s.front() == ':') s.remove_prefix(1);
    size_t colon = s.find(':');
    if (colon != std::string_view::npos && colon + 1 < s.size()) {
        m_stunHost = std::string(s.substr(0, colon));
        m_stunPort = sdpUInt(s.substr(colon + 1));
    } else {
        LOG_PNC("MTE::P2P invalid STUN address [%s]", stun.c_str());
    }
    // Both derive from DirectRTPChannel, which the static_casts on m_channels in this class rely
    // on.
    appendChannel(ARTPChannel::Ptr::adopt(new LANRTPChannel(*this)));
    appendChannel(ARTPChannel::Ptr::adopt(new STUNRTPChannel(*this)));
}

DirectRTPTransport::~DirectRTPTransport()
{
    MTEDebugPlugin::instance().unregisterP2PTransport(this);
    m_my.clear();
    m_peer.clear();
}

void DirectRTPTransport::start(P2PSignals* signals)
{
    m_started = true;
    // Set before setState(), as onStateChanged() reports the new state through it. The counted
    // reference beside it keeps the object alive if it is a RefObj; for another kind of object the
    // caller must do so.
    m_signals = signals;
    m_signalsRef = RefObj::Ptr<RefObj>(dynamic_cast<RefObj*>(signals));
    setState(PROBE);
    m_my.sec = newSec();
    if (m_sbc) {
        Utils::MutexLock guard(m_sbc->lock);
        m_my.id = m_sbc->sid;
        m_my.key = m_sbc->mediaKey;
    }
    m_my.strm = g_streams.fetch_add(1) + 1;
    if (m_signals) {
        LOG_DBG("MTE::P2P Send P2P info [%s] to RT plugin", m_my.toLogText().c_str());
        m_signals->sendInfo(m_my.toText());
    } else {
        LOG_WRN("MTE::P2P Fail send P2P info [%s] not RT plugin", m_my.toLogText().c_str());
    }
    // The peer's info may have come before the start (the other end probed first): its
    // encryption is built now, or the path would establish and drop every packet.
    if (m_peer.complete()) buildEncryption();
    MTEDebugPlugin::instance().registerP2PTransport(this);
    RefObj::Ptr<DirectRTPTransport> self(this);
    // The captured reference keeps the transport alive as long as the timer holds the callback.
    m_timer->startRepeating(250, [self] { self->onTimer(); });
    // Comes after the identity is filled in, because a channel started from here puts it into its
    // pings and STUN requests.
    selectActiveChannel(false);
    refreshListing();
    if (m_agent) m_agent->onP2PStarted();
}

void DirectRTPTransport::stop()
{
    // Cleared first, so the status changes of the channels stopped below can't start a new
    // selection.
    m_started = false;
    if (m_agent) m_agent->onP2PStopped();
    // Must come before m_signals is dropped, or the peer side would not be told of the OFF state.
    setState(OFF);
    m_signals = nullptr;
    m_signalsRef = nullptr;
    MTEDebugPlugin::instance().unregisterP2PTransport(this);
    {
        Utils::MutexLock guard(m_lock);
        if (m_active) m_active->deactivate();
        m_active = nullptr;
    }
    m_stats->activeChannelType = 0;
    m_timer->stop();
    m_my.clear();
    m_peer.clear();
    for (auto& channel : m_channels) {
        if (channel->started) channel->stop();
        // Also run for channels that weren't started, so each one begins the next start() with a
        // new socket and no old candidates.
        static_cast<DirectRTPChannel&>(*channel).reset();
    }
}

void DirectRTPTransport::onStateChanged()
{
    m_stateChangedAt = nowMs();
    if (m_signals) m_signals->sendStatus(state());
}

void DirectRTPTransport::onTimer()
{
    ARTPTransport::onTimer();
    // Tested after the base timer work, which may have led to stop().
    if (!m_started) return;
    refreshListing();
    // Measured from the last state change. Once the state is FAIL this test no longer holds, so
    // the failure is reported once.
    if (state() == PROBE && nowMs() - m_stateChangedAt >= 30000) {
        LOG_FLT("MTE::P2P DirectRTPTransport[%p] fail established in 30 seconds", static_cast<void*>(this));
        setState(FAIL);
        return;
    }
    int started = 0;
    for (auto& channel : m_channels) started += channel->started ? 1 : 0;
    // Round-trip times shift without any status change, so they are compared again on each tick,
    // but only when there is an active channel and a second one to compare it with.
    if (activeChannel() && started >= 2) selectActiveChannel(true);
}

// Channels call this on status changes even while the transport is being stopped; outside start()
// and stop() such calls are ignored.
void DirectRTPTransport::selectActiveChannel(bool quiet)
{
    if (!m_started) return;
    ARTPTransport::selectActiveChannel(quiet);
}

void DirectRTPTransport::close()
{
    ARTPTransport::close();
    MTEDebugPlugin::instance().unregisterP2PTransport(this);
}

// Takes the peer's identity as comma-separated "name:value" items in any order; unknown items are
// skipped and a repeated one overrides the earlier. Empty text forgets the peer. m_peer changes
// only after the whole text has been read and found complete, so a bad message leaves the old
// identity in force.
void DirectRTPTransport::setPeerInfo(const std::string& text)
{
    if (text.empty()) {
        bool wasComplete = m_peer.complete();
        m_peer.clear();
        // No encryption is created without a peer secret, but the started channels are told, and
        // their checkStatus() takes them to Down.
        if (wasComplete) buildEncryption();
        return;
    }
    std::string logged = peerInfoForLog(text);
    PeerInfo next;
    // Starts from the current values, so a text may name just the changed fields: "strm:7" alone
    // keeps id, key and secret.
    next.id = m_peer.id;
    next.key = m_peer.key;
    next.strm = m_peer.strm;
    next.sec = m_peer.sec;
    std::string_view rest(text);
    while (!rest.empty()) {
        size_t comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (item.empty()) continue;
        if (item.substr(0, 3) == "id:")
            next.id = sdpUInt(item.substr(3));
        else if (item.substr(0, 4) == "key:")
            next.key = sdpUInt(item.substr(4));
        else if (item.substr(0, 5) == "strm:")
            next.strm = sdpUInt(item.substr(5));
        else if (item.substr(0, 4) == "sec:")
            next.sec = std::string(item.substr(4));
        else
            LOG_WRN("MTE::P2P::DirectRTPTransport[%p] ignore peer info param [%.*s]", static_cast<void*>(this),
                    static_cast<int>(item.size()), item.data());
    }
    if (!next.complete()) {
        LOG_PNC("MTE::P2P::DirectRTPTransport[%p] Uncompleted peer info [%s]", static_cast<void*>(this),
                logged.c_str());
        // Each way out from here clears next, so no copy of the secret is left behind in it.
        next.clear();
        return;
    }
    // A repeated message must not rebuild the encryption or disturb running channels.
    if (next.id == m_peer.id && next.key == m_peer.key && next.strm == m_peer.strm && next.sec == m_peer.sec) {
        LOG_INF("MTE::P2P::DirectRTPTransport[%p] Ignore same peer info [%s]", static_cast<void*>(this),
                logged.c_str());
        next.clear();
        return;
    }
    m_peer.id = next.id;
    m_peer.key = next.key;
    m_peer.strm = next.strm;
    wipeSecret(m_peer.sec);
    m_peer.sec = next.sec;
    next.clear();
    LOG_INF("MTE::P2P::DirectRTPTransport[%p] accept new peer info [%s]", static_cast<void*>(this), logged.c_str());
    // Before start() the info is only stored, as this side has no secret yet; start() then builds
    // the encryption.
    if (m_started)
        buildEncryption();
    else
        LOG_WRN("MTE::P2P::DirectRTPTransport[%p] receive peer info for not started transport",
                static_cast<void*>(this));
}

// Builds the media encryption from the peer's secret and this side's, in that order, and then lets
// the started channels check themselves again. If a secret is missing or a key is refused, nothing
// new is set, yet the channels are still told.
void DirectRTPTransport::buildEncryption()
{
    if (!m_peer.sec.empty() && !m_my.sec.empty()) {
        LOG_EVT("MTE::P2P::DirectRTPTransport[%p] create media encription", static_cast<void*>(this));
        auto refuse = [this](const char* why) {
            LOG_FLT("MTE::P2P::DirectRTPTransport[%p] can't create media encryption: %s", static_cast<void*>(this),
                    why);
        };
        auto peerKey = SDES::fromBase64Key(m_peer.sec, CS_AES_CM_128_HMAC_SHA1_80);
        auto myKey = SDES::fromBase64Key(m_my.sec, CS_AES_CM_128_HMAC_SHA1_80);
        if (!peerKey || !myKey) {
            refuse(toString(!peerKey ? peerKey.error() : myKey.error()));
        } else {
            try {
                setMediaEncryption(std::make_shared<MediaEncryption>(*peerKey, *myKey));
            } catch (const std::exception& e) {
                refuse(e.what());
            }
        }
    }
    // Comes after setMediaEncryption(), because checkStatus() asks hasEncryption() before it lets
    // a channel leave Down.
    for (auto& channel : m_channels)
        if (channel->started) static_cast<DirectRTPChannel&>(*channel).onPeerInfoChanged();
}

// Offers a candidate from the peer to each channel and lists it only if one took it as its
// destination. A candidate without a usable port, or of a type no channel wants, is logged and
// dropped.
void DirectRTPTransport::addPeerICE(const std::string& text)
{
    auto candidate = ICECandidate::fromText(text);
    if (!candidate->hasUsablePort()) {
        LOG_WRN("MTE::P2P::DirectRTPTransport[%p] ICE candidate [%s] not accepted [%s]", static_cast<void*>(this),
                text.c_str(), candidate->toText().c_str());
        return;
    }
    // Found before the channels are asked, so that they know which entry will be replaced here and
    // leave it alone.
    ICECandidate* sameId = nullptr;
    for (auto& c : m_peer.candidates)
        if (c->id == candidate->id) {
            sameId = c.get();
            break;
        }
    bool accepted = false;
    for (auto& channel : m_channels)
        accepted |= static_cast<DirectRTPChannel&>(*channel).acceptCandidate(candidate, sameId);
    if (!accepted) {
        LOG_WRN("MTE::P2P::DirectRTPTransport[%p] ICE candidate [%s] not accepted [%s]", static_cast<void*>(this),
                text.c_str(), candidate->toText().c_str());
        return;
    }
    // Removed only now, since the channels compared against this raw pointer in the loop above.
    if (sameId) removePeerICE(sameId);
    m_peer.candidates.push_back(candidate);
}

// Lists a local candidate and sends it to the peer at once. Without a signals object it is still
// listed but not sent.
void DirectRTPTransport::addMyICE(const ICECandidate::Ptr& candidate)
{
    m_my.candidates.push_back(candidate);
    if (m_signals) {
        LOG_DBG("MTE::P2P Add ICE candidate [%s] to RT plugin", candidate->toText().c_str());
        m_signals->sendICE(candidate->toText());
    } else {
        LOG_WRN("MTE::P2P Fail to send ICE candidate [%s] no RT plugin", candidate->toText().c_str());
    }
}

void DirectRTPTransport::removeMyICE(const ICECandidate* candidate)
{
    auto& list = m_my.candidates;
    // Matched by pointer, not by id, so a newer candidate with equal values stays. A candidate
    // that is not in the list is no error, which stop() needs: it clears the list before the
    // channels withdraw theirs.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const ICECandidate::Ptr& c) { return c.get() == candidate; }),
               list.end());
}

void DirectRTPTransport::removePeerICE(const ICECandidate* candidate)
{
    auto& list = m_peer.candidates;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const ICECandidate::Ptr& c) { return c.get() == candidate; }),
               list.end());
}

// Writes the state of both sides and the channels as text. It is built in a local string and moved
// in under m_listingLock, so listing() hands out a finished copy and its callers never walk the
// candidates or channels themselves.
void DirectRTPTransport::refreshListing()
{
    char line[64];
    std::snprintf(line, sizeof(line), "P2P transport #%u\r\n", m_stats->id);
    std::string out = line;
    for (const PeerInfo* info : {&m_my, &m_peer}) {
        out += std::string("    ") + (info == &m_my ? "My  " : "Peer") + " info: [" + info->toLogText() +
               "], candidates:\r\n";
        for (const auto& c : info->candidates)
            out += "       id:" + std::to_string(c->id) + " [" + c->toText() + "]\r\n";
    }
    out += "    Channels:\r\n";
    printChannels("        ", out);
    Utils::MutexLock guard(m_listingLock);
    m_listing = std::move(out);
}

std::string DirectRTPTransport::listing() const
{
    Utils::MutexLock guard(m_listingLock);
    return m_listing;
}

void DirectRTPTransport::printChannels(const std::string& prefix, std::string& out) const
{
    for (auto& channel : m_channels) {
        out += prefix;
        static_cast<const DirectRTPChannel&>(*channel).describe(out);
        out += "\r\n";
    }
}

} // namespace qv::MTE::P2P

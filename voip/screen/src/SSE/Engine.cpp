/*
 * Keeps one screen-share client in line with its latest inputs. The setters for server, node,
 * agent and broadcaster store their values and end in sync, which compares the wanted state with
 * the actual one and connects, disconnects or swaps the single current stream. They may therefore
 * come in any order, and nothing connects until the last needed value is set and start was called.
 * One timer serves both the periodic tick and the delayed reconnect, and restart sets the tick
 * going again. m_currentType always has to name the concrete class behind m_current, since the
 * casts here rely on it.
 */
#include "SSE/Engine.h"

#include "ASIO/EventLoop.h"
#include "ASIO/Timer.h"
#include "DP/Net/SessionImpl.h"
#include "DevKnobs.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "SSE/DPConnector.h"
#include "Qorvane/DCTaskThread.h"
#include "SBCInfo.h"
#include "SSE/ParticipantStream.h"
#include "SSE/QVCStream.h"
#include "SSE/QVCodecThread.h"
#include "SSE/WBHostStream.h"
#include "ServiceContext.h"
#include "Utils/Format.h"
#include "VoIPException.h"

#include <boost/asio/ip/address.hpp>

#include <unistd.h>

namespace qv::SSE {

namespace {

// The loop given in the setup wins over the process-wide one. This runs while the base class is
// being initialised, so a throw leaves no half-made engine whose destructor would run.
ASIO::EventLoop& loopOf(const EngineSetup& setup)
{
    ASIO::EventLoop* loop = setup.loop ? setup.loop : ServiceContext::process().loop.load();
    if (!loop) throw VoIPException("SSE: the VoIP service has no event loop");
    return *loop;
}

} // namespace

// The base is initialised first, which is why the timer can already use loop(). The capture thread
// belongs to this engine alone, while the codec thread is the process-wide one unless the setup
// brings its own.
Engine::Engine(std::shared_ptr<SBCInfo> sbc, const EngineSetup& setup)
    : AClient(loopOf(setup), setup.sessions),
      m_sbc(std::move(sbc)),
      m_timer(RefObj::Ptr<ASIO::Timer>::adopt(new ASIO::Timer(loop().ioContext()))),
      m_stat(RefObj::Ptr<DPTransportStat>::adopt(new DPTransportStat())),
      m_engineTasks(RefObj::Ptr<Qorvane::ATaskThread>::adopt(new Qorvane::DCTaskThread())),
      m_codecThread(setup.codecThread ? setup.codecThread : QVCodecThread::get()),
      m_hostMode(setup.hostMode),
      m_wbWidth(setup.whiteBoardWidth),
      m_wbHeight(setup.whiteBoardHeight),
      m_allowPlain(setup.allowPlain || DevKnobs::insecureMedia())
{
    LOG_DBG("qv::SSE::Engine::Engine(%p)", static_cast<void*>(this));
}

Engine::~Engine()
{
    LOG_DBG("qv::SSE::Engine::~Engine(%p)", static_cast<void*>(this));
    // The timer's callbacks hold a bare this, so they have to end before the members go.
    m_timer->stop();
    // The stream was built with a reference to this engine and is let go while the engine's
    // members still exist.
    m_current = nullptr;
}

void Engine::setServer(const std::string& rxAddress, uint32_t rxPort, const std::string& intAddress, uint32_t intPort,
                       const std::string& fingerprint, const std::string& commonName)
{
    if (rxAddress == m_rxAddress && rxPort == m_rxPort && intAddress == m_intAddress && intPort == m_intPort &&
        fingerprint == m_fingerprint && commonName == m_commonName) {
        LOG_DBG("SSE: Ignore same server attributes");
        return;
    }
    LOG_DBG("SSE: Server endpoint changed, apply new changes ...");
    // For an active client sync compares only the conference name, so a new address or certificate
    // alone would not move it. Disconnecting first lets sync take its connect branch with the new
    // values.
    disconnect();
    m_rxAddress = rxAddress;
    m_rxPort = rxPort;
    m_intAddress = intAddress;
    m_intPort = intPort;
    m_fingerprint = fingerprint;
    m_commonName = commonName;
    sync();
}

// The id also decides the role: sync makes this participant the presenter when it equals the
// broadcaster's id. The node name is the id and the host name up to its first dot, so session 42
// on "pc7.lan" becomes "42:pc7".
void Engine::setNodeId(uint32_t sessionId)
{
    // The buffer is zeroed and its last byte withheld from gethostname, so a cut-off name still
    // ends in a zero. On failure the name is just "42:".
    char host[64] = {};
    if (gethostname(host, sizeof host - 1) != 0) host[0] = 0;
    for (char* p = host; *p; ++p)
        if (*p == '.') {
            *p = 0;
            break;
        }
    m_nodeId = sessionId;
    m_nodeName = Utils::format("%u:%s", sessionId, host);
    LOG_DBG("SSE:: set my node name as [%s]", m_nodeName.c_str());
    sync();
}

void Engine::start()
{
    // Must be set before restart, which returns at once while the engine is off.
    m_on = true;
    restart();
}

// Agent, conference and broadcaster are kept, so a later start needs only the server and node
// again. The closing sync finds the engine off and does the actual teardown.
void Engine::stop()
{
    m_rxAddress.clear();
    m_intAddress.clear();
    m_fingerprint.clear();
    m_commonName.clear();
    m_rxPort = m_intPort = 0;
    m_nodeName.clear();
    m_nodeId = 0;
    m_stat->reset();
    // Ends the tick and also a reconnect that may still be pending.
    m_timer->stop();
    m_on = false;
    sync();
}

// Both threads are waited for because the agent is called on either: by participant and whiteboard
// streams on the codec thread, by the desktop stream on the capture thread.
void Engine::syncThreads()
{
    if (!m_codecThread->sync()) LOG_WRN("SSE:: codec thread did not answer in time");
    if (!m_engineTasks->sync()) LOG_WRN("SSE:: capture thread did not answer in time");
}

void Engine::setAgent(ScreenSharingEngine::Agent* agent, uint64_t conferenceId)
{
    if (agent != m_agent) {
        LOG_DBG("SSE:: agent changed from %p to %p, reset and sync ...", static_cast<void*>(m_agent),
                static_cast<void*>(agent));
        // Detaches the old agent from the current stream before the pointer to it is replaced.
        installAgent(nullptr);
    }
    m_agent = agent;
    m_conferenceId = conferenceId;
    // An existing stream has to get the agent here, because sync sets it only on a stream it newly
    // selects.
    installAgent(m_agent);
    sync();
}

void Engine::setBroadcaster(uint32_t broadcaster, uint64_t subConferenceId)
{
    if (broadcaster == m_broadcaster && subConferenceId == m_subConferenceId) {
        LOG_DBG("SSE:: brodcaster unchanged");
        return;
    }
    m_broadcaster = broadcaster;
    m_subConferenceId = subConferenceId;
    sync();
}

void Engine::setCursor(const std::vector<ScreenSharingEngine::Cursor>& cursors)
{
    // The type and the stream are set together in sync and cleared together in resetCurrentStream,
    // which is what makes this cast valid.
    if (m_currentType == DesktopHost) {
        static_cast<QVCStream*>(m_current.get())->sendCursor(cursors);
        return;
    }
    LOG_PNC("SSE:: can't set cursor for stream %i", static_cast<int32_t>(m_currentType));
}

// Only the two host streams can send a property. A participant, or an engine without a stream,
// gets false.
bool Engine::setProperty(uint32_t propertyId, const uint8_t* data, uint32_t size)
{
    if (m_currentType == DesktopHost)
        return static_cast<QVCStream*>(m_current.get())->sendProperty(propertyId, data, size);
    if (m_currentType == WhiteBoardHost)
        return static_cast<WBHostStream*>(m_current.get())->sendProperty(propertyId, data, size);
    LOG_PNC("SSE:: can't set property for stream %i", static_cast<int32_t>(m_currentType));
    return false;
}

// Does nothing when there is no current stream; sync then hands over m_agent when it selects one.
void Engine::installAgent(ScreenSharingEngine::Agent* agent)
{
    if (m_currentType == DesktopHost)
        static_cast<QVCStream*>(m_current.get())->setAgent(agent);
    else if (m_currentType == Participant)
        static_cast<ParticipantStream*>(m_current.get())->setAgent(agent);
    else if (m_currentType == WhiteBoardHost)
        static_cast<WBHostStream*>(m_current.get())->setAgent(agent);
}

// Works in three steps: leave if an input is missing, settle the connection, then settle the
// stream. A stream that already fits is kept, so calling this after any change is fine.
void Engine::sync()
{
    // Zero or empty means not set. The sub-conference is not asked for because zero is a valid
    // choice there, and neither are the internal address and the certificate values.
    if (!m_conferenceId || !m_agent || !m_nodeId || !m_broadcaster || m_rxAddress.empty() || !m_rxPort || !m_on) {
        // The stream goes before the connection, because dropping a host stream also stops its DP
        // stream on the server.
        resetCurrentStream();
        if (active()) {
            disconnect();
            return;
        }
        LOG_DBG("SSE: client already inactive (conf: %llu, agent: %p, csid: %u, bsid: %u, addr: %s:%u, on: %i)",
                static_cast<unsigned long long>(m_conferenceId), static_cast<void*>(m_agent), m_nodeId, m_broadcaster,
                m_rxAddress.c_str(), m_rxPort, m_on ? 1 : 0);
        return;
    }
    // A sub-conference takes the place of the main one: conference 7001 with sub-conference 0
    // gives "VOIP_7001", with sub-conference 7002 it gives "VOIP_7002".
    const std::string name =
        Utils::format("VOIP_%llu",
                      static_cast<unsigned long long>(m_subConferenceId ? m_subConferenceId : m_conferenceId));
    if (active()) {
        if (name != conference()) {
            LOG_EVT("SSE:: conference changed from [%s] to [%s], reconnect to DP server", conference().c_str(),
                    name.c_str());
            resetCurrentStream();
            disconnect();
            // The current stream is chosen again at once; the client reconnects to the new
            // conference at the restart.
            m_timer->start(kRestartMs, [this] { restart(); });
        } else {
            LOG_DBG("SSE: client already active for [%s]", name.c_str());
        }
    } else {
        connect(m_rxAddress, m_rxPort, name);
    }
    // With node 42, broadcaster 57 makes this side a participant and broadcaster 42 makes it a
    // host. Any host mode other than the desktop one selects the whiteboard.
    const uint32_t wanted = m_broadcaster != m_nodeId                 ? Participant
                            : m_hostMode == EngineSetup::kDesktopHost ? DesktopHost
                                                                      : WhiteBoardHost;
    // Serves only the log line below, which is left out when a stream was just dropped.
    bool reset = false;
    if (m_current && m_currentType != wanted) {
        LOG_DBG("SSE:: need change current stream type from %i to %i", static_cast<int32_t>(m_currentType),
                static_cast<int32_t>(wanted));
        resetCurrentStream();
        reset = true;
    } else if (m_currentType == Participant &&
               static_cast<ParticipantStream*>(m_current.get())->broadcasterId() != m_broadcaster) {
        LOG_DBG("SSE:: need change current stream, brodcaster changed from %u to %i",
                static_cast<ParticipantStream*>(m_current.get())->broadcasterId(), static_cast<int32_t>(m_broadcaster));
        // A participant stream is tied to one broadcaster for life, so a change from 57 to 58
        // needs another stream although the type stays the same.
        resetCurrentStream();
        reset = true;
    }
    if (m_current) {
        LOG_DBG("SSE:: stream exists");
        // A kept whiteboard stream is given the size again; a new one gets it in its constructor.
        if (m_currentType == WhiteBoardHost)
            static_cast<WBHostStream*>(m_current.get())->setImageSize(m_wbWidth, m_wbHeight);
        return;
    }
    if (!reset) LOG_DBG("SSE:: need create stream type %i", static_cast<int32_t>(wanted));
    // Host streams are published by this side, hence addStream, which resetCurrentStream later
    // undoes with removeStream. The participant stream further down is only listed.
    if (wanted == DesktopHost) {
        auto s = RefObj::Ptr<QVCStream>::adopt(new QVCStream(*this, m_broadcaster));
        m_currentType = DesktopHost;
        m_current = s;
        addStream(s);
        LOG_DBG("SSE:: START capture for QorvaneCapture stream %p", static_cast<void*>(s.get()));
        s->startListening();
        s->setAgent(m_agent);
        return;
    }
    if (wanted == WhiteBoardHost) {
        auto s = RefObj::Ptr<WBHostStream>::adopt(new WBHostStream(*this, m_broadcaster, m_wbWidth, m_wbHeight));
        m_currentType = WhiteBoardHost;
        m_current = s;
        addStream(s);
        s->setAgent(m_agent);
        return;
    }
    // The broadcaster's desktop stream is named by the same decimal id, so both sides meet under
    // one name.
    const std::string streamName = Utils::format("%u", m_broadcaster);
    RefObj::Ptr<ParticipantStream> s;
    // resetCurrentStream leaves participant streams listed, so going back to an earlier
    // broadcaster can find its stream here. The cast gives null for no stream as well as for one
    // of another kind, and then a new one is made.
    if (auto* old = dynamic_cast<ParticipantStream*>(findStream(streamName))) {
        LOG_DBG("SSE:: found old stream %p", static_cast<void*>(old));
        // Built without adopt because the stream already has an owner; this takes a further
        // reference.
        s = RefObj::Ptr<ParticipantStream>(old);
    } else {
        s = RefObj::Ptr<ParticipantStream>::adopt(new ParticipantStream(*this, streamName, m_broadcaster));
        // Never started by this participant: the broadcaster's DP stream attaches it.
        list(s);
    }
    s->setAgent(m_agent);
    m_currentType = Participant;
    m_current = s;
    LOG_DBG("SSE:: select participant stream %p as current", static_cast<void*>(s.get()));
}

void Engine::resetCurrentStream()
{
    if (!m_current) return;
    LOG_DBG("SSE:: reset current stream %p (%i), rc: %i", static_cast<void*>(m_current.get()),
            static_cast<int32_t>(m_currentType), m_current->refCount());
    // The members are cleared before the stream is stopped, so code reached from the calls below
    // sees no current stream. The local pointer keeps the object alive until the end.
    RefObj::Ptr<Qorvane::ADPStream> s = std::move(m_current);
    const uint32_t type = m_currentType;
    m_current = nullptr;
    m_currentType = NoStream;
    if (type == DesktopHost) {
        auto* host = static_cast<QVCStream*>(s.get());
        LOG_DBG("SSE:: STOP capture for QorvaneCapture stream %p", static_cast<void*>(host));
        host->stopListening();
        host->setAgent(nullptr);
        removeStream(host); // stops its DP stream on the server
    } else if (type == Participant) {
        // Not removed from the client: it only loses its agent and can be selected again by sync.
        static_cast<ParticipantStream*>(s.get())->setAgent(nullptr);
    } else if (type == WhiteBoardHost) {
        auto* host = static_cast<WBHostStream*>(s.get());
        host->setAgent(nullptr);
        removeStream(host);
    }
}

// Reached from start and from the reconnect timer. The check covers a timer that fires once the
// engine is off.
void Engine::restart()
{
    if (!m_on) return;
    m_timer->startRepeating(kStatsMs, [this] { tick(); });
    sync();
}

// A whiteboard stream has no periodic work.
void Engine::tick()
{
    if (m_currentType == DesktopHost)
        static_cast<QVCStream*>(m_current.get())->logStatistics();
    else if (m_currentType == Participant)
        static_cast<ParticipantStream*>(m_current.get())->refresh();
}

// Reads the broadcaster's id back out of the stream's name, "57" giving 57, the reverse of the
// naming in sync. No agent is set here; the stream gets one when sync selects it.
RefObj::Ptr<Qorvane::ADPStream> Engine::createStream(DP::Net::QVStream* handle, uint32_t)
{
    const std::string name = handle->getName();
    auto s = RefObj::Ptr<ParticipantStream>::adopt(new ParticipantStream(*this, name, leadingNumber(name.c_str())));
    s->attachQVStream(handle);
    return s;
}

void Engine::onNodeData(uint32_t fromSession, const uint8_t* data, uint32_t size)
{
    if (m_current) {
        m_current->onNodeData(fromSession, data, size);
        return;
    }
    AClient::onNodeData(fromSession, data, size);
}

// Gives the IPv4 address as a number with the first octet in the top byte. Zero stands for
// unknown: no stream, an error, text without a port, or an IPv6 address.
uint32_t Engine::getLocalIp(ASIO::IOStream* stream)
{
    LOG_DBG("SSE::Engine::getLocalIp() ...");
    if (!stream) return 0;
    std::string text;
    try {
        text = stream->localAddress();
    } catch (const std::exception& e) {
        LOG_WRN("SSE::Engine::getLocalIp() - %s", e.what());
        return 0;
    }
    // The last colon is the one before the port; IPv6 text has others inside the address.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos) return 0;
    boost::system::error_code ec;
    const auto address = boost::asio::ip::make_address(text.substr(0, colon), ec);
    if (ec || !address.is_v4()) return 0;
    return address.to_v4().to_uint();
}

std::shared_ptr<ASIO::IOStream> Engine::createConnection(const std::string& host, uint32_t port,
                                                         const std::string& fingerprint, const std::string& gateway,
                                                         uint32_t timeoutSec, Kind kind, ASIO::EventLoop& loop,
                                                         Protocols::IProtocol* protocol)
{
    LOG_DBG("SSE::Engine::createConnection(%s, %u, '%s', %u, %u) ...", host.c_str(), port, fingerprint.c_str(),
            timeoutSec, static_cast<uint32_t>(kind));
    // Another node: a plain connection on the loop the session runs on.
    if (kind == Peer) return plainConnection(loop, host, port, timeoutSec, protocol);
    DPConnector::Target t;
    if (m_sbc) {
        t.gatewayUrl = m_sbc->getHost();
        // SBCInfo is shared beyond this engine, so its prefix field is read under its own lock.
        // The call to getHost stays outside that scope.
        Utils::MutexLock lock(m_sbc->lock);
        t.ipv6Prefix = m_sbc->ipv6Prefix;
    }
    t.host = host;
    t.port = port;
    t.timeoutSec = timeoutSec;
    t.allowPlain = m_allowPlain;
    if (kind == Server) {
        // For the server the values stored by setServer count, and the fingerprint argument is not
        // used.
        t.intAddress = m_intAddress;
        t.intPort = m_intPort;
        t.fingerprint = m_fingerprint;
        t.commonName = m_commonName;
    } else {
        t.fingerprint = fingerprint;
        if (!gateway.empty()) {
            // A gateway URL's path may carry a session's credential.
            LOG_DBG("Found Client Gateway for system proxy [%s]", Log::urlHost(gateway).c_str());
            // Replaces the gateway taken from the SBC above.
            t.gatewayUrl = gateway;
            const std::string suffix = "tcp.gw";
            // Cuts the ending off, so a path of "s1/tcp.gw" becomes "s1/". The length is tested
            // first because the subtraction would wrap for a shorter text.
            if (t.gatewayUrl.size() >= suffix.size() &&
                t.gatewayUrl.compare(t.gatewayUrl.size() - suffix.size(), suffix.size(), suffix) == 0)
                t.gatewayUrl.resize(t.gatewayUrl.size() - suffix.size());
        }
    }
    // Every connector gets the same m_stat, so the figures belong to the engine and not to one
    // connection.
    auto c = std::make_shared<DPConnector>(loop, protocol, m_stat, session(), static_cast<uint32_t>(kind));
    c->start(t);
    return c;
}

} // namespace qv::SSE

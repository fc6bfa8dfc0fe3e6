#include "Qorvane/AClient.h"

#include "ASIO/ClientConnection.h"
#include "ASIO/EventLoop.h"
#include "DP/Net/CnfManager.h"
#include "DP/Net/Data.h"
#include "DP/Net/SessionImpl.h"
#include "DP/Net/SessionMgr.h"
#include "DP/Net/Stream.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "Utils/Format.h"

#include <charconv>
#include <cstring>
#include <memory>
#include <mutex>

namespace Qorvane {

uint32_t AClient::leadingNumber(const char* text)
{
    if (!text) return 0;
    uint32_t number = 0;
    const char* end = text + std::strlen(text);
    return std::from_chars(text, end, number).ec == std::errc() ? number : 0;
}

AClient::AClient(ASIO::EventLoop& loop, DP::Net::SessionMgr* sessions)
    : m_loop(loop),
      m_sessions(sessions ? sessions : DP::Net::SessionMgr::instance()),
      m_timer(RefObj::Ptr<ASIO::Timer>::adopt(new ASIO::Timer(loop.ioContext())))
{
    m_link->client = this;
    LOG_MA1("Qorvane::AClient[%p]::Client()", static_cast<void*>(this));
}

AClient::~AClient()
{
    {
        // From here on a stream's late notice finds no client.
        std::lock_guard<std::recursive_mutex> lock(m_link->mutex);
        m_link->client = nullptr;
    }
    LOG_MA1("Qorvane::AClient[%p]::~AClient()", static_cast<void*>(this));
    m_timer->stop();
    m_activeStreams.clear();
    for (auto it = m_streams.begin(); it != m_streams.end();) it = unlist(it);
    releaseSession();
}

void AClient::list(RefObj::Ptr<ADPStream> stream)
{
    stream->m_listed = true;
    m_streams.push_back(std::move(stream));
}

std::list<RefObj::Ptr<ADPStream>>::iterator AClient::unlist(std::list<RefObj::Ptr<ADPStream>>::iterator it)
{
    // Unmarked first: the list's own release must not report the stream unused.
    (*it)->m_listed = false;
    return m_streams.erase(it);
}

void AClient::releaseSession()
{
    if (!m_session) return;
    DP::Net::SessionImpl* s = m_session;
    m_session = nullptr;
    if (s->isConnected()) s->disconnect();
    s->stop();
    s->release(false);
}

void AClient::connect(const std::string& host, uint32_t port, const std::string& conference)
{
    releaseSession();
    m_connState = Lost;
    m_joinedCnf = 0;
    m_pending = None;
    m_active = true;
    // The conference name is all a node needs to join: its length only.
    LOG_EVT("Connect to dp server: [%s:%u], conference: [%s] ...", host.c_str(), port,
            Log::textSize(conference).c_str());
    m_host = host;
    m_port = port;
    m_conference = conference;
    if (!m_sessions) {
        LOG_PNC("Qorvane::AClient[%p] no DP session manager", static_cast<void*>(this));
        return;
    }
    const std::string name = Utils::format("dp://%s:%u/", host.c_str(), port);
    m_session = m_sessions->getSession(name, m_loop, this);
    onSessionCreated(*m_session);
    addRef(); // the session's hold, dropped in detstroyEventListener
    m_session->start(this);
    nextOperation(None);
    m_timer->startRepeating(kTickMs, [this] { nextOperation(None); });
}

void AClient::disconnect()
{
    m_active = false;
    m_timer->stop();
    releaseSession();
}

void AClient::addStream(RefObj::Ptr<ADPStream> stream)
{
    list(std::move(stream));
    nextOperation(None);
}

void AClient::removeStream(ADPStream* stream)
{
    for (auto it = m_streams.begin(); it != m_streams.end(); ++it) {
        if (it->get() != stream) continue;
        const uint32_t id = stream->dpStreamId();
        if (id) {
            m_activeStreams.erase(id);
            if (stream->isHost()) {
                if (m_session)
                    m_session->stopStream(m_joinedCnf, id);
                else
                    LOG_WRN("Qorvane::Aclient[%p] dp ession already closed", static_cast<void*>(this));
            }
            stream->attachQVStream(nullptr);
        }
        unlist(it);
        return;
    }
}

ADPStream* AClient::findStream(const std::string& name) const
{
    for (const auto& s : m_streams)
        if (s->name() == name) return s.get();
    return nullptr;
}

uint32_t AClient::sessionOfNode(uint32_t nodeId) const
{
    auto it = m_nodeToSession.find(nodeId);
    return it == m_nodeToSession.end() ? 0 : it->second;
}

uint32_t AClient::getLocalIp(ASIO::IOStream* stream)
{
    auto* connection = dynamic_cast<ASIO::Connection*>(stream);
    if (!connection) return 0;
    try {
        return connection->isLocalIPv6() ? 0 : connection->getLocalIPv4();
    } catch (const std::exception& e) {
        LOG_WRN("Qorvane::AClient[%p]::getLocalIp() - %s", static_cast<void*>(this), e.what());
        return 0;
    }
}

std::shared_ptr<ASIO::IOStream> AClient::createConnection(const std::string& host, uint32_t port,
                                                          const std::string&, const std::string&,
                                                          uint32_t timeoutSec, Kind, ASIO::EventLoop&,
                                                          Protocols::IProtocol* protocol)
{
    return plainConnection(m_loop, host, port, timeoutSec, protocol);
}

std::shared_ptr<ASIO::IOStream> AClient::plainConnection(ASIO::EventLoop& loop, const std::string& host, uint32_t port,
                                                         uint32_t timeoutSec, Protocols::IProtocol* protocol)
{
    auto connection = std::make_shared<ASIO::ClientConnection>(loop, protocol, "ClientConnection");
    connection->connect(host, static_cast<uint16_t>(port), timeoutSec);
    return connection;
}

RefObj::Ptr<ADPStream> AClient::createStream(DP::Net::QVStream* handle, uint32_t)
{
    delete handle;
    return {};
}

void AClient::onError(uint32_t category, int32_t code, const char* text)
{
    LOG_FLT("Qorvane::AClient::onError(%u, %i, %s)", category, code, text);
}

void AClient::onNodeData(uint32_t fromSession, const uint8_t*, uint32_t size)
{
    LOG_WRN("Qorvane:: ignore %u bytes from %u", size, fromSession);
}

void AClient::completeOperation(uint32_t op)
{
    if (op == m_pending) {
        LOG_DBG("Operation %u completed", op);
        m_pending = None;
    } else {
        LOG_PNC("Finished operation is %u but pending is %u", op, m_pending);
    }
}

void AClient::nextOperation(uint32_t op)
{
    if (op != None) completeOperation(op);
    if (!m_session || m_pending != None) return;
    if (m_connState == Lost) {
        m_pending = Connect;
        m_session->connectToServer(m_host, m_port, m_nodeName.c_str(), kConnectTimeoutSec);
        return;
    }
    if (m_joinedCnf == 0) {
        m_pending = Join;
        LOG_DBG("Try join to conference [%s] ...", Log::textSize(m_conference).c_str());
        m_session->join2Conference(m_conference.c_str());
        return;
    }
    for (const auto& s : m_streams) {
        if (!s->isHost() || s->startRequested) continue;
        m_pending = StartStream;
        m_session->startStream(m_joinedCnf, s->streamType(), s->name().c_str());
        s->startRequested = true;
        return;
    }
}

void AClient::postNextOperation(uint32_t op)
{
    addRef();
    m_loop.post([this, op] {
        nextOperation(op);
        release();
    });
}

void AClient::postUnusedStream(std::shared_ptr<ClientLink> link, ASIO::EventLoop& loop, ADPStream* stream)
{
    // No count is taken on the client: the releasing thread may meet a client already at zero.
    {
        // A client already gone wants no notice (and its loop may be shutting down).
        std::lock_guard<std::recursive_mutex> lock(link->mutex);
        if (!link->client) return;
    }
    loop.post([link = std::move(link), stream] {
        std::lock_guard<std::recursive_mutex> lock(link->mutex);
        if (link->client) link->client->onUnusedStream(stream);
    });
}

void AClient::onUnusedStream(ADPStream* stream)
{
    // The stream may have left the list meanwhile: only a listed one is looked at.
    auto it = m_streams.begin();
    while (it != m_streams.end() && it->get() != stream) ++it;
    if (it == m_streams.end()) return;
    if (stream->refCount() != 1) {
        LOG_DBG("Qorvane::AClient[%p]::onUnusedStream(%p) is not zero stream", static_cast<void*>(this),
                static_cast<void*>(stream));
        return;
    }
    LOG_DBG("Qorvane::AClient[%p]::onUnusedStream(%p)", static_cast<void*>(this), static_cast<void*>(stream));
    if (stream->isHost()) {
        removeStream(stream);
        return;
    }
    // Still attached: it goes when the server stops it.
    if (stream->dpStreamId()) return;
    unlist(it);
}

void AClient::detachAll()
{
    for (auto& [id, s] : m_activeStreams) s->attachQVStream(nullptr);
    m_activeStreams.clear();
}

void AClient::detstroyEventListener()
{
    LOG_EVT("Qorvane::AClient[%p]::detstroyEventListener()", static_cast<void*>(this));
    release();
}

void AClient::onSrvConnectionChanged(uint32_t state)
{
    LOG_EVT("Qorvane::AClient::onSrvConnectionChanged(%u)", state);
    m_connState = state;
    if (state == Ready) {
        postNextOperation(Connect);
        return;
    }
    if (state != Lost) return;
    m_nodeToSession.clear();
    m_sessionToNode.clear();
    detachAll();
    for (auto& s : m_streams) s->startRequested = false;
    if (m_active) onError(1, -1, "Fail connect to server");
    onServerDisconnected();
    if (m_active) {
        m_connState = Lost;
        m_joinedCnf = 0;
        m_pending = None;
    } else {
        m_timer->stop();
        releaseSession();
    }
}

void AClient::onCnfJoined(uint32_t cnfId)
{
    LOG_EVT("Qorvane::AClient::onCnfJoined(%u)", cnfId);
    m_joinedCnf = cnfId;
    postNextOperation(Join);
    onConferenceJoined();
}

void AClient::onCnfKicked(uint32_t cnfId)
{
    LOG_WRN("Qorvane::AClient::onCnfKicked(%u)", cnfId);
    if (!m_active) {
        disconnect();
        return;
    }
    onError(2, -1, "Kicked");
    if (m_active && m_session) m_session->disconnect();
}

void AClient::onCnfDeclined(const char* cnfName, const char* reason)
{
    // The conference name is all a node needs to join: its length only.
    LOG_WRN("Qorvane::AClient::onCnfDeclined(%s, %s)", Log::textSize(cnfName ? cnfName : "").c_str(), reason);
    if (!m_active) {
        disconnect();
        return;
    }
    onError(2, -1, reason);
    if (m_active) completeOperation(Join);
}

void AClient::onAddNewNode(uint32_t nodeId, uint32_t cnfId)
{
    LOG_DBG("Qorvane::AClient::onAddNewNode(%u, %u)", nodeId, cnfId);
    if (cnfId != m_joinedCnf || !m_session) return;
    RefObj::Ptr<DP::NodeInfo> info = m_session->getNodeInfo(nodeId);
    if (!info || !info->name()) return;
    const uint32_t number = leadingNumber(info->name());
    if (number == 0) return;
    m_nodeToSession[nodeId] = number;
    m_sessionToNode[number] = nodeId;
}

void AClient::onGetNodeInfo(uint32_t nodeId, uint32_t cnfId)
{
    LOG_DBG("Qorvane::AClient::onGetNodeInfo(%u, %u)", nodeId, cnfId);
}

void AClient::onNodeLeave(uint32_t nodeId, uint32_t cnfId)
{
    LOG_DBG("Qorvane::AClient::onNodeLeave(%u, %u)", nodeId, cnfId);
    auto it = m_nodeToSession.find(nodeId);
    if (it == m_nodeToSession.end()) {
        LOG_FLT("Qorvane::AClinet[%p] leave node %u not found", static_cast<void*>(this), nodeId);
        return;
    }
    m_sessionToNode.erase(it->second);
    m_nodeToSession.erase(it);
}

void AClient::onNodeData(uint32_t senderId, RefObj::Ptr<DP::Net::Data> data)
{
    uint32_t from = sessionOfNode(senderId);
    if (!from) LOG_WRN("Qorvane:: session not found for node id %u", senderId);
    if (data) onNodeData(from, data->data(), data->size());
}

void AClient::onDCNodeData(const char* senderName, const uint8_t* data, uint32_t size)
{
    onNodeData(leadingNumber(senderName), data, size);
}

void AClient::onStrmStarted(uint32_t cnfId, uint32_t strmId)
{
    LOG_EVT("Qorvane::AClient::onStrmStarted(%u, %u)", cnfId, strmId);
    if (!m_session) return;
    RefObj::Ptr<DP::Net::Stream> dp = m_session->cnfManager().findStream(cnfId, strmId);
    if (!dp) {
        LOG_PNC("Stream %u:%u not found", cnfId, strmId);
        return;
    }
    DP::Net::QVStream* handle = m_session->getQVStream(cnfId, strmId);
    if (!handle) return;
    const std::string name = handle->getName();
    LOG_EVT("DP stream name [%s]", name.c_str());
    const bool own = handle->firstNode == m_session->getMyNodeId();
    for (auto& s : m_streams) {
        if (s->isHost() != own || s->name() != name || s->streamType() != dp->type()) continue;
        if (own && (!s->startRequested || s->dpStreamId() != 0)) continue;
        if (s->dpStreamId()) m_activeStreams.erase(s->dpStreamId());
        s->attachQVStream(handle);
        m_activeStreams[strmId] = s.get();
        if (own) postNextOperation(StartStream);
        return;
    }
    if (own) {
        LOG_EVT("My stream started, but APP close it. Stop stream now");
        m_session->stopStream(cnfId, strmId);
        postNextOperation(StartStream);
        delete handle;
        return;
    }
    RefObj::Ptr<ADPStream> stream = createStream(handle, dp->type());
    if (!stream) return;
    m_activeStreams[strmId] = stream.get();
    list(std::move(stream));
}

void AClient::onStrmJoined(uint32_t cnfId, uint32_t strmId)
{
    LOG_DBG("Qorvane::AClient::onStrmJoined(%u, %u)", cnfId, strmId);
}

ADPStream* AClient::activeStream(uint32_t strmId) const
{
    auto it = m_activeStreams.find(strmId);
    if (it != m_activeStreams.end()) return it->second;
    LOG_FLT("Active stream %u not found", strmId);
    return nullptr;
}

void AClient::onStrmData(uint32_t, uint32_t strmId)
{
    if (ADPStream* s = activeStream(strmId)) s->onStreamData();
}

void AClient::onStrmRData(uint32_t, uint32_t strmId)
{
    if (ADPStream* s = activeStream(strmId)) s->onStreamRData();
}

void AClient::onStrmStoped(uint32_t cnfId, uint32_t strmId)
{
    LOG_EVT("Qorvane::AClient::onStrmStoped(%u, %u)", cnfId, strmId);
    auto it = m_activeStreams.find(strmId);
    if (it == m_activeStreams.end()) {
        LOG_WRN("Stream %u, %u not found in active map", cnfId, strmId);
        return;
    }
    ADPStream* s = it->second;
    m_activeStreams.erase(it);
    s->attachQVStream(nullptr);
    // A remote stream nobody else holds goes with its DP stream.
    if (!s->isHost()) {
        for (auto i = m_streams.begin(); i != m_streams.end(); ++i) {
            if (i->get() == s && s->refCount() == 1) {
                unlist(i);
                break;
            }
        }
    }
}

void AClient::onStrmDeclined(uint32_t cnfId, const char* strmName, const char* reason)
{
    LOG_WRN("QV::Client::onStrmDeclined(%u, %s, %s)", cnfId, strmName, reason);
    if (!m_active) {
        disconnect();
        return;
    }
    onError(2, -1, reason);
    if (!m_active) return;
    for (auto& s : m_streams) {
        if (s->isHost() && s->startRequested && s->name() == strmName) {
            s->startRequested = false;
            break;
        }
    }
    completeOperation(StartStream);
}

} // namespace Qorvane

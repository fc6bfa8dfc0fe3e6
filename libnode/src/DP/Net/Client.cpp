#include "DP/Net/Client.h"

#include "DP/Net/IEventListener.h"
#include "DP/Net/CSSessionProtocol.h"
#include "DP/Net/CnfManager.h"
#include "DP/Net/LibNodeDbg.h"
#include "DP/Net/P2PListener.h"
#include "DP/Net/P2PSessionProtocol.h"
#include "DP/Net/SessionImpl.h"

#include "ASIO/EventLoop.h"
#include "ASIO/IOStream.h"
#include "DP/Packets/BasePacket.h"
#include "DP/Packets/ControlPackets.h"
#include "Exception.h"
#include "Log/Log.h"
#include "Log/Redact.h"

namespace DP::Net {

Client::Client(SessionImpl& session) : m_session(session)
{
    LOG_MA1("DP::Client[%p]::Client()", static_cast<void*>(this));
}

Client::~Client()
{
    m_dbgPlugin.reset();
    LOG_MA1("DP::Client[%p]::Client()", static_cast<void*>(this));
}

uint32_t Client::getMyNodeId() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nodeId;
}

uint32_t Client::getMyNodeKey() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nodeKey;
}

uint32_t Client::netId() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_netId;
}

std::string Client::nodeName() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nodeName;
}

std::shared_ptr<ASIO::IOStream> Client::srvConnection() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_srvConnection;
}

uint8_t Client::connectToServer(std::string host, uint32_t port, const char* nodeName, uint32_t options)
{
    if (hasSrvConnection()) return 1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nodeName = nodeName ? nodeName : "STDNODE";
    }
    LOG_DBG("RUrevi::connectToServer ...");
    m_session.events().onSrvConnectionChanged(IEventListener::Connecting);
    m_session.postHeld([this, host = std::move(host), port, options] { doConnectToServer(host, port, options); });
    return 0;
}

void Client::doConnectToServer(const std::string& host, uint32_t port, uint32_t options)
{
    // A second queued attempt: the first one's connection stays, and the loop logs the refusal.
    if (hasSrvConnection()) throw Exception("Server connection object already exist");
    LOG_DBG("RUrevi::doConnectToServer %s:%i ...", host.c_str(), static_cast<int>(port));
    if (!m_session.isStarted()) return;
    std::shared_ptr<ASIO::IOStream> c =
        m_session.openConnection(host, port, std::string(), std::string(), options, NetworkManager::Server,
                                 new CSSessionProtocol(m_session));
    setSrvConnection(std::move(c));
}

bool Client::srvConnected(const std::shared_ptr<ASIO::IOStream>& c) const
{
    const uint32_t st = c ? c->state() : 0;
    return st == ASIO::IOStream::Connected || st == ASIO::IOStream::Flushing;
}

uint8_t Client::join2Conference(const std::string& name)
{
    if (!hasSrvConnection()) return 2;
    LOG_DBG("RUrevi::join2Conference(%s) ...", Log::textSize(name).c_str());
    m_session.postHeld([this, name] { doJoin2Conference(name); });
    return 0;
}

void Client::doJoin2Conference(const std::string& name)
{
    std::shared_ptr<ASIO::IOStream> c = srvConnection();
    if (!srvConnected(c)) {
        LOG_PNC("RUrevi::doJoin2Conference(%s) - srvConnection not exists or not connected!",
                Log::textSize(name).c_str());
        return;
    }
    LOG_DBG("RUrevi::doJoin2Conference() ....");
    send2Server(new Packets::CnfJoin(name));
}

void Client::cnfLeave(uint32_t cnfId)
{
    m_session.postHeld([this, cnfId] { doCnfLeave(cnfId); });
}

void Client::doCnfLeave(uint32_t cnfId)
{
    if (srvConnected(srvConnection()))
        send2Server(new Packets::CnfLeave(cnfId, getMyNodeId()));
    else
        LOG_FLT("RUrevi::doCnfLeave() - not connected to server.");
}

void Client::startStream(uint32_t cnfId, uint32_t type, const std::string& name)
{
    m_session.postHeld([this, cnfId, type, name] { doStartStream(cnfId, type, name); });
}

void Client::doStartStream(uint32_t cnfId, uint32_t type, const std::string& name)
{
    if (RefObj::Ptr<Conference> c = m_session.cnfManager().findById(cnfId))
        c->startStream(type, name);
    else
        LOG_PNC("RUrevi::doStartStream(%u, %s) - conference not found", cnfId, name.c_str());
}

void Client::stopStream(uint32_t cnfId, uint32_t strmId)
{
    m_session.postHeld([this, cnfId, strmId] { send2Server(new Packets::StrmStoped(cnfId, strmId)); });
}

void Client::replaceServerConnection(ASIO::IOStream* oldConnection, std::weak_ptr<ASIO::IOStream> newConnection)
{
    std::shared_ptr<ASIO::IOStream> fresh(newConnection); // throws bad_weak_ptr when gone
    m_session.postHeld([this, oldConnection, fresh] { iosReplaceServerConnection(oldConnection, fresh); });
}

void Client::iosReplaceServerConnection(ASIO::IOStream* oldConnection, std::shared_ptr<ASIO::IOStream> newConnection)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_srvConnection.get() == oldConnection) {
            m_srvConnection = std::move(newConnection);
            return;
        }
    }
    LOG_PNC("RUrevi::iosReplaceServerConnection failed. Current connection is %p but try replace %p",
            static_cast<void*>(srvConnection().get()), static_cast<void*>(oldConnection));
}

void Client::setIdentity(uint32_t nodeId, uint32_t nodeKey, uint32_t netId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nodeId = nodeId;
    m_nodeKey = nodeKey;
    m_netId = netId;
}

void Client::setSrvConnection(std::shared_ptr<ASIO::IOStream> connection)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_srvConnection = std::move(connection);
    }
    m_session.events().onSrvConnectionChanged(IEventListener::Connected);
}

void Client::onConnectionReady(ASIO::IOStream* connection)
{
    std::shared_ptr<ASIO::IOStream> current = srvConnection();
    if (current.get() != connection) {
        LOG_WRN("RUrevi::onConnectionReady(%p) but current connection is %p", static_cast<void*>(connection),
                static_cast<void*>(current.get()));
        return;
    }
    m_session.events().onSrvConnectionChanged(IEventListener::Ready);
}

void Client::onConnectionLost(ASIO::IOStream* connection)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_srvConnection || m_srvConnection.get() != connection) return;
        m_nodeId = 0;
        m_nodeKey = 0;
        m_srvConnection.reset();
    }
    m_session.cnfManager().clearAll();
    m_session.events().onSrvConnectionChanged(IEventListener::Lost);
}

void Client::disconnect()
{
    std::shared_ptr<ASIO::IOStream> current = srvConnection();
    if (!current) return;
    auto* link = dynamic_cast<CSProtocol*>(current->protocol());
    if (srvConnected(current) && link)
        link->sendBye();
    else
        current->close();
    onConnectionLost(current.get());
}

bool Client::send2Server(Packets::BasePacket* packet)
{
    std::shared_ptr<ASIO::IOStream> c = srvConnection();
    const uint32_t st = c ? c->state() : 0;
    if (!m_session.isStarted() || !c || (st != ASIO::IOStream::Connected && st != ASIO::IOStream::Flushing)) {
        LOG_FLT("RUrevi::send2Server(0x%04X) - connection not ready, packet droped", packet->type());
        packet->release();
        return false;
    }
    c->sendBuffer(packet);
    return true;
}

void Client::onStart()
{
    try {
        // The listening port is open only while P2P is on.
        if (m_session.options.allowSameNetP2P && m_session.options.listenP2P) {
            SessionImpl& s = m_session;
            auto listener = std::make_shared<P2PListener>(
                s, [&s] { return new P2PSessionProtocol(s, P2PProtocol::Accepted); }, s.p2pListenAddress);
            m_p2pListener = listener;
            if (s.p2pBasePort < 0)
                listener->start();
            else
                listener->start(static_cast<uint16_t>(s.p2pBasePort));
        } else {
            LOG_INF("RUrevi::onStart() - don't open P2P port");
        }
        m_dbgPlugin = std::make_unique<LibNodeDbg>(m_session);
    } catch (const std::exception& e) {
        // Neither the listener nor a new plug-in is kept.
        LOG_FLT("RUrevi::onStart() - Can't init P2P port: %s.", e.what());
        m_p2pListener.reset();
    }
    m_p2pPort = m_p2pListener ? m_p2pListener->localPort() : 0;
    if (m_p2pPort) LOG_DBG("Bind P2PListener on %u port", m_p2pPort);
}

void Client::onStop()
{
    disconnect();
    if (m_p2pListener) {
        m_p2pListener->stop();
        m_p2pListener.reset();
    }
    m_dbgPlugin.reset();
    m_p2pPort = 0;
}

} // namespace DP::Net

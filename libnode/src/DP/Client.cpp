#include "DP/Client.h"

#include "DP/IEventListener.h"
#include "DP/P2PListener.h"
#include "DP/P2PSessionProtocol.h"
#include "DP/SessionImpl.h"

#include "ASIO/IOStream.h"
#include "DP/Packets/BasePacket.h"
#include "Log/Log.h"

namespace DP {

Client::Client(SessionImpl& session) : m_session(session)
{
    LOG_MA1("DP::Client[%p]::Client()", static_cast<void*>(this));
}

Client::~Client()
{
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
    m_session.events().onSrvConnectionChanged(IEventListener::Lost);
}

void Client::disconnect()
{
    std::shared_ptr<ASIO::IOStream> current = srvConnection();
    if (!current) return;
    // FIXME: a ready connection says BYE through its protocol first, once the CS protocol exists.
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
    // The listening port is open only while P2P is on.
    if (m_session.options.allowSameNetP2P && m_session.options.listenP2P) {
        try {
            SessionImpl& s = m_session;
            auto listener = std::make_shared<P2PListener>(
                s, [&s] { return new P2PSessionProtocol(s, P2PProtocol::Accepted); }, s.p2pListenAddress);
            if (s.p2pBasePort < 0)
                listener->start();
            else
                listener->start(static_cast<uint16_t>(s.p2pBasePort));
            m_p2pListener = std::move(listener);
        } catch (const std::exception& e) {
            LOG_FLT("RUrevi::onStart() - Can't init P2P port: %s.", e.what());
            m_p2pListener.reset();
        }
    } else {
        LOG_INF("RUrevi::onStart() - don't open P2P port");
    }
    // FIXME: the debug-console plug-in opens here.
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
    m_p2pPort = 0;
}

} // namespace DP

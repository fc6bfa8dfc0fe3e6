#include "MTE/P2B/GWRTPChannel.h"

#include "ASIO/ClientConnection.h"
#include "ASIO/EventLoop.h"
#include "ASIO/HTTPProxyTransport.h"
#include "Log/Log.h"
#include "MTE/P2B/BridgeRTPTransport.h"
#include "MTE/P2B/RTPGWProtocol.h"
#include "Protocols/HTTP/URL.h"
#include "SBCInfo.h"
#include "SSL/SSLEngine.h"
#include "SSL/WinSSLTransport.h"

#include <exception>
#include <vector>

namespace qv::MTE::P2B {

GWRTPChannel::GWRTPChannel(BridgeRTPTransport& transport, bool proxied)
    : BridgeRTPChannel(transport, proxied ? kProxyType : kDirectType, proxied ? "PROXY_GW" : "DIRECT_GW"),
      m_proxied(proxied)
{
    LOG_MA1("MTE::GWRTPChannel[%p]::GWRTPChannel()", static_cast<void*>(this));
}

GWRTPChannel::~GWRTPChannel()
{
    disconnect();
    LOG_MA1("MTE::GWRTPChannel[%p]::~GWRTPChannel()", static_cast<void*>(this));
}

const std::string& GWRTPChannel::dstHost() const
{
    static const std::string none;
    return m_transport ? m_transport->dstHost() : none;
}

uint16_t GWRTPChannel::dstPort() const
{
    return m_transport ? m_transport->dstPort() : 0;
}

void GWRTPChannel::start(int32_t index)
{
    started = true;
    m_countdown = 2 * index;
    if (index == 0) {
        LOG_DBG("MTE::GWRTPChannel[%p, type:%i] start now", static_cast<void*>(this), type);
        connect();
    } else {
        LOG_DBG("MTE::GWRTPChannel[%p, type:%i] start in %i ticks", static_cast<void*>(this), type, m_countdown);
    }
}

void GWRTPChannel::onTimer()
{
    if (m_countdown == 0) return;
    if (--m_countdown == 0) {
        LOG_DBG("MTE::GWRTPChannel[%p, type:%i] start by timer", static_cast<void*>(this), type);
        connect();
    }
}

void GWRTPChannel::stop()
{
    started = false;
    active = false;
    disconnect();
    setStatus(Down);
}

void GWRTPChannel::close()
{
    BridgeRTPChannel::close();
    disconnect();
    status = Down;
}

void GWRTPChannel::activate()
{
    active = true;
    if (m_protocol) m_protocol->sendActivate();
}

void GWRTPChannel::deactivate()
{
    active = false;
    if (m_protocol) m_protocol->sendDeactivate();
}

void GWRTPChannel::connect()
{
    disconnect();
    if (!m_transport) return;
    std::string proxy = m_transport->proxy();
    if (m_proxied && proxy.empty()) {
        setStatus(Down);
        m_countdown = 80;
        LOG_DBG("MTE::GWRTPChannel[%p] require a proxy, but proxy not found, retry in 20 seconds ...",
                static_cast<void*>(this));
        return;
    }
    auto retryLater = [this](const std::string& why) {
        m_connecting = nullptr;
        m_connection.reset();
        setStatus(Down);
        m_countdown = 80;
        LOG_PNC("MTE::GWRTPChannel[%p] fail start channel with error [%s], retry in 20 seconds ...",
                static_cast<void*>(this), why.c_str());
    };
    try {
        std::string base;
        uint32_t ses = 0, key = 0;
        if (auto sbc = m_transport->sbc()) {
            base = sbc->getGatewayURL();
            Utils::MutexLock guard(sbc->lock);
            ses = sbc->sid;
            key = sbc->mediaKey;
        }
        // The session's media key shows the gateway that the upgrade is the session's own.
        std::string text = base + "rtp.gw?ses=" + std::to_string(ses) +
                           "&strm=" + std::to_string(m_transport->stats().id) + "&ch=" + (m_proxied ? "2" : "1") +
                           "&key=" + std::to_string(key);
        Protocols::HTTP::URL url(text);
        std::string hostPort;
        url.hostPort(hostPort);
        std::string host = url.connectHost();
        if (host.empty()) return retryLater("no gateway host");
        uint16_t port = static_cast<uint16_t>(url.getPort());
        std::string path = url.pathAndQuery.str().empty() ? "/" : url.pathAndQuery.str();
        std::string connectHost = host;
        uint16_t connectPort = port;
        if (m_proxied) {
            // The proxy is read before the protocol chain is made, so a bad text leaves nothing to free.
            size_t colon = proxy.find(':');
            if (colon == std::string::npos || colon == 0 || colon + 1 >= proxy.size())
                return retryLater("proxy text has no host and port [" + proxy + "]");
            connectHost = proxy.substr(0, colon);
            connectPort = static_cast<uint16_t>(std::stoul(proxy.substr(colon + 1)));
        }
        auto* protocol = new RTPGWProtocol(this, path, hostPort);
        Protocols::IProtocol* top = protocol;
        if (url.isSecure()) top = new WinSSLTransport(SSLEngine::instance(), m_transport->loop(), top, host.c_str());
        if (m_proxied) {
            auto* tunnel = new ASIO::HTTPProxyTransport(m_transport->loop(), top);
            tunnel->targetHost = host;
            tunnel->targetPort = port;
            top = tunnel;
        }
        m_connecting = protocol;
        m_connection = std::make_shared<ASIO::ClientConnection>(m_transport->loop(), top, "ClientConnection");
        m_connection->setIOTimeOut(10, 4);
        m_connection->connectWithFlag8(connectHost, connectPort, 15);
        setStatus(Pending);
    } catch (const std::exception& e) {
        retryLater(e.what());
    }
}

void GWRTPChannel::disconnect()
{
    if (!m_connection) return;
    m_protocol = nullptr;
    if (m_connecting) m_connecting->detachChannel();
    m_connecting = nullptr;
    m_connection.reset();
}

void GWRTPChannel::onConnectionLost()
{
    m_connecting = nullptr;
    m_protocol = nullptr;
    if (!started) return;
    LOG_FLT("MTE::GWRTPChannel[%p] lost connection, retry in 500ms", static_cast<void*>(this));
    m_connection.reset();
    setStatus(Down);
    m_countdown = 2;
}

void GWRTPChannel::onGatewayReady(RTPGWProtocol* protocol)
{
    m_protocol = protocol;
    setStatus(Established);
}

bool GWRTPChannel::post(bool rtcp, const uint8_t* data, uint32_t length)
{
    if (!m_protocol || !m_transport) return false;
    RefObj::Ptr<GWRTPChannel> self(this);
    std::vector<uint8_t> copy(data, data + length);
    m_transport->loop().post([self, rtcp, copy = std::move(copy)] {
        if (!self->m_protocol) {
            LOG_WRN("MTE::GWRTPChannel[%p] drop frame", static_cast<void*>(self.get()));
            return;
        }
        self->m_protocol->sendPacket(rtcp, copy.data(), static_cast<uint32_t>(copy.size()));
    });
    return true;
}

bool GWRTPChannel::sendRTPPing(const uint8_t* data, uint32_t length)
{
    if (!m_protocol) return false;
    m_protocol->sendPacket(false, data, length);
    return true;
}

} // namespace qv::MTE::P2B

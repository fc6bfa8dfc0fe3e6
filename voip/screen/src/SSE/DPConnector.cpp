#include "SSE/DPConnector.h"

#include "ASIO/EventLoop.h"
#include "ASIO/HTTPProxyTransport.h"
#include "DP/Packets/BasePackets.h"
#include "DP/Net/Session.h"
#include "Exception.h"
#include "GWTransport.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "MTE/NetworkSetting.h"
#include "Protocols/HTTP/URL.h"
#include "Protocols/IProtocol.h"
#include "SSE/CertificatePin.h"
#include "SSL/SSLEngine.h"
#include "SSL/WinSSLTransport.h"
#include "Utils/Format.h"

#include <boost/asio/ip/address.hpp>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace qv {

namespace {

bool envIs(const char* name, const char* value)
{
    const char* v = std::getenv(name);
    return v && std::strcmp(v, value) == 0;
}

} // namespace

// The protocol of a try until it wins: switches a direct try to TLS, checks the certificate and
// hands the stream to the connector. Holds the connector.
class DPConnector::ReplaceProtocol : public Protocols::IProtocol {
public:
    ReplaceProtocol(DPConnector& connector, bool tlsWanted, const Channel* channel)
        : m_connector(std::static_pointer_cast<DPConnector>(connector.ptr())),
          m_tlsWanted(tlsWanted),
          m_channel(channel)
    {}
    ~ReplaceProtocol() override { LOG_MA1("DPConnector::ReplaceProtocol::~ReplaceProtocol()"); }

    void onConnected(ASIO::IOStream* stream) override
    {
        DPConnector& c = *m_connector;
        const Target& t = c.m_target;
        if (m_tlsWanted && (!t.fingerprint.empty() || !t.commonName.empty())) {
            if (!m_tlsStarted) {
                LOG_DBG("Trun ON TLS for DP connection %p", static_cast<void*>(stream));
                const DP::Packets::StartTLS startTls;
                stream->send(startTls.data(), startTls.size(), 0);
                m_tlsStarted = true;
                auto* tls = new WinSSLTransport(SSLEngine::instance(), c.m_loop, this, t.commonName.c_str());
                if (!t.fingerprint.empty()) tls->setPinnedFingerprint(SSE::CertificatePin::normalise(t.fingerprint));
                SSLTransport::attachToConnectedStream(std::static_pointer_cast<SSLTransport>(tls->ptr()),
                                                      stream->ptr());
                return;
            }
            if (!t.fingerprint.empty()) {
                const std::string received = static_cast<SSLTransport*>(stream)->peerCertificateFingerprint();
                if (!SSE::CertificatePin::matches(t.fingerprint, received))
                    throw Exception(Utils::format("Bad SSL certificate fingerprint [%s] != [%s]", t.fingerprint.c_str(),
                                                  received.c_str()));
                LOG_DBG("SSL certificate fingerprint  [%s] accepted", received.c_str());
            }
        }
        if (!c.onConnectionReady(stream)) {
            stream->close();
            return;
        }
        // The stream now carries the network's protocol.
        if (Protocols::IProtocol* p = stream->protocol()) p->onConnected(stream);
    }

    bool onDataReceived(ASIO::IOStream*, uint8_t*&, uint32_t&) override
    {
        throw Exception("DPConnector::ReplaceProtocol::onDataReceived() ....");
    }

    void onDisconnected(ASIO::IOStream* stream) override { m_connector->onConnectionFailed(stream, m_channel); }

private:
    std::shared_ptr<DPConnector> m_connector;
    const bool m_tlsWanted;
    const Channel* m_channel; // identity only; looked up among the connector's channels
    bool m_tlsStarted = false;
};

DPConnector::Channel::Channel(DPConnector& connector, bool viaProxy, std::string gatewayUrl)
    : connector(connector), viaProxy(viaProxy), gatewayUrl(std::move(gatewayUrl))
{}

DPConnector::Channel::~Channel()
{
    LOG_MA1("DPConnector::Channel::~Channel()");
}

DPConnector::DPConnector(ASIO::EventLoop& loop, Protocols::IProtocol* protocol, RefObj::Ptr<DPTransportStat> stat,
                         DP::Net::Session* session, uint32_t type)
    : IOStream("DPConnector", protocol),
      m_loop(loop),
      m_stat(std::move(stat)),
      m_session(session),
      m_type(type),
      m_timer(loop.ioContext())
{
    LOG_MA2("DPConnector::DPConnector(%p)", static_cast<void*>(this));
}

DPConnector::~DPConnector()
{
    LOG_MA2("DPConnector::~DPConnector(%p)", static_cast<void*>(this));
    stop();
    m_timer.cancel();
}

bool DPConnector::splitProxy(const std::string& text, std::string& host, uint32_t& port)
{
    size_t from = text.find_first_not_of(':');
    if (from == std::string::npos) return false;
    const size_t colon = text.find(':', from);
    if (colon == std::string::npos || colon + 1 >= text.size()) return false;
    host = text.substr(from, colon - from);
    port = static_cast<uint32_t>(std::strtoul(text.c_str() + colon + 1, nullptr, 10));
    return true;
}

std::string DPConnector::mapToIPv6(const std::string& prefix, const std::string& host)
{
    boost::system::error_code ec;
    const auto address = boost::asio::ip::make_address_v4(host, ec);
    if (ec) return {};
    const auto b = address.to_bytes();
    return prefix + Utils::format("%x%02x:%x%02x", b[0], b[1], b[2], b[3]);
}

std::string DPConnector::gatewayEndpoint(const std::string& gatewayUrl)
{
    return gatewayEndpoint(Protocols::HTTP::URL(gatewayUrl));
}

std::string DPConnector::gatewayEndpoint(const Protocols::HTTP::URL& url)
{
    return Utils::format("%s:%u", url.host.str().c_str(), url.getPort());
}

void DPConnector::start(const Target& target)
{
    m_target = target;
    setState(Connecting);
    LOG_INF("Starting DP Connector[%p] to [%s:%u => %s:%u]", static_cast<void*>(this), m_target.host.c_str(),
            m_target.port, m_target.intAddress.c_str(), m_target.intPort);
    if (!MTE::NetworkSetting::process().gatewayAllowed) {
        LOG_INF("DPConnector[%p] - ignore direct connections (disabled by config)", static_cast<void*>(this));
    } else if (envIs("ZN_FORCE_USE_GW", "YES")) {
        LOG_WRN("DPConnector[%p] - ignore direct connections (ZN_FORCE_USE_GW set to YES)", static_cast<void*>(this));
    } else if (m_stat && !m_stat->isDirectAllowed(m_type)) {
        LOG_WRN("DPConnector[%p] - ignore direct connections (by DP transport statistic)", static_cast<void*>(this));
    } else {
        addChannel(false, {});
        addChannel(true, {});
    }
    addChannel(false, m_target.gatewayUrl);
    addChannel(true, m_target.gatewayUrl);
    startNextChannel();
}

void DPConnector::addChannel(bool viaProxy, const std::string& gatewayUrl)
{
    auto ch = std::make_unique<Channel>(*this, viaProxy, gatewayUrl);
    if (viaProxy) {
        const std::string proxy = MTE::NetworkSetting::process().proxy;
        if (proxy.empty()) return;
        if (!splitProxy(proxy, ch->proxyHost, ch->proxyPort)) {
            LOG_PNC("Incorrect proxy address format '%s'. Ignore proxy channels", proxy.c_str());
            return;
        }
    } else if (envIs("ZN_FORCE_USE_PROXY", "YES")) {
        LOG_WRN("DPConnector[%p] - ignore connection without HTTP proxy (ZN_FORCE_USE_PROXY set to YES)",
                static_cast<void*>(this));
        return;
    }
    if (!gatewayUrl.empty()) {
        auto refuse = [&gatewayUrl](const char* why) {
            LOG_PNC("Failed to add DPConnector channel with incorrect GW URL '%s'. %s",
                    Log::urlHost(gatewayUrl).c_str(), why);
        };
        try {
            const Protocols::HTTP::URL url(gatewayUrl);
            if (url.host.empty()) return refuse(toString(SSE::Error::GatewayHasNoHost));
        } catch (const std::exception& e) {
            return refuse(e.what());
        }
    }
    m_channels.push_back(std::move(ch));
}

std::list<std::string> DPConnector::tries() const
{
    std::list<std::string> out;
    for (const auto& ch : m_channels)
        out.push_back((ch->gatewayUrl.empty() ? std::string("DIRECT") : ch->gatewayUrl) +
                      (ch->viaProxy ? "+proxy" : ""));
    return out;
}

Utils::Result<void, SSE::Error> DPConnector::Channel::connect(const RefObj::Ptr<DPTransportStat>& stat)
{
    const Target& t = connector.m_target;
    ASIO::EventLoop& loop = connector.m_loop;
    LOG_DBG("DPConnector::Channel::connect(%s:%u => %s:%u) [proxy: %s, gw: %s]", t.host.c_str(), t.port,
            t.intAddress.c_str(), t.intPort, viaProxy ? "YES" : "NO",
            gatewayUrl.empty() ? "" : Log::urlHost(gatewayUrl).c_str());
    started = true;
    const bool viaGateway = !gatewayUrl.empty();
    Protocols::IProtocol* upper = nullptr;
    std::string host = t.host;
    uint32_t port = t.port;
    if (viaGateway) {
        const Protocols::HTTP::URL url(gatewayUrl);
        const std::string gwHost = url.connectHost();
        const uint32_t gwPort = url.getPort();
        const std::string server = !t.intAddress.empty() && t.intPort
                                       ? Utils::format("%s:%u", t.intAddress.c_str(), t.intPort)
                                       : Utils::format("%s:%u", t.host.c_str(), t.port);
        const int32_t mode = connector.m_type == DPTransportStat::Server ? GWTransport::ForwardMyIP
                             : !t.host.empty() && t.port                 ? GWTransport::Tunnel
                                                                         : GWTransport::Bandwidth;
        const std::string path = url.pathAndQuery.empty() ? std::string("/") : url.pathAndQuery.str();
        upper = new GWTransport(loop, new ReplaceProtocol(connector, false, this), server, path,
                                gatewayEndpoint(url), mode);
        if (url.isSecure()) upper = new WinSSLTransport(SSLEngine::instance(), loop, upper, gwHost.c_str());
        host = gwHost;
        port = gwPort;
    } else {
        const bool secure = !t.fingerprint.empty() || !t.commonName.empty();
        if (!secure && !t.allowPlain) return Utils::Failure(SSE::Error::PlainNotAllowed);
        if (!t.ipv6Prefix.empty()) {
            const std::string mapped = mapToIPv6(t.ipv6Prefix, host);
            if (!mapped.empty()) {
                LOG_INF("Map IPv4 address [%s] to IPv6 address [%s] for TCP(DP) endpoint", host.c_str(),
                        mapped.c_str());
                host = mapped;
            }
        }
        upper = new ReplaceProtocol(connector, true, this);
    }
    std::string connectHost = host;
    uint32_t connectPort = port;
    if (viaProxy) {
        auto* proxy = new ASIO::HTTPProxyTransport(loop, upper);
        proxy->targetHost = host;
        proxy->targetPort = port;
        upper = proxy;
        connectHost = proxyHost;
        connectPort = proxyPort;
    }
    connection =
        std::make_shared<DPConnection>(stat ? stat->tcpStats() : MTE::TCPStats::Ptr(), viaGateway, loop, upper);
    connection->setIOTimeOut(t.timeoutSec, 4);
    connection->connect(connectHost, static_cast<uint16_t>(connectPort), t.timeoutSec);
    return {};
}

void DPConnector::startNextChannel()
{
    m_timer.cancel();
    for (auto& ch : m_channels) {
        if (ch->started) continue;
        std::optional<std::string> why;
        try {
            if (auto started = ch->connect(m_stat); !started) why = toString(started.error());
        } catch (const std::exception& e) {
            why = e.what();
        }
        if (why) {
            LOG_FLT("DPConnector[%p] Can't start channel. %s", static_cast<void*>(this), why->c_str());
            ch->failed = true;
            continue;
        }
        m_timer.expires_after(std::chrono::milliseconds(kHeadStartMs));
        std::weak_ptr<IOStream> weak = weak_from_this();
        m_timer.async_wait([weak](const boost::system::error_code& ec) {
            if (ec) return;
            auto self = std::static_pointer_cast<DPConnector>(weak.lock());
            if (self && self->state() != Closed) self->startNextChannel();
        });
        return;
    }
    checkAllFailed();
}

void DPConnector::checkAllFailed()
{
    for (const auto& ch : m_channels)
        if (!ch->failed) return;
    LOG_FLT("DP Connector[%p] failed to connect", static_cast<void*>(this));
    // Posted: the last try may fail while the network is still making the connector.
    auto self = std::static_pointer_cast<DPConnector>(ptr());
    m_loop.post([self] {
        if (self->state() == Closed) return;
        if (self->m_protocol)
            self->m_protocol->onIOError(self.get(), CONNECT, ASIO::Error("All transports failed to connect", -1));
        self->close();
    });
}

DPConnector::Channel* DPConnector::channelOf(ASIO::IOStream* stream)
{
    ASIO::IOStream* bottom = stream ? stream->lowestStream() : nullptr;
    for (auto& ch : m_channels)
        if (ch->connection && (ch->connection.get() == stream || ch->connection.get() == bottom)) return ch.get();
    return nullptr;
}

bool DPConnector::onConnectionReady(ASIO::IOStream* stream)
{
    LOG_DBG("DPConnector[%p]::onConnectionReady(%p)", static_cast<void*>(this), static_cast<void*>(stream));
    Channel* ch = channelOf(stream);
    if (!ch || state() == Closed) return false;
    LOG_INF("DP Connector[%p] established via [%s] (HTTP proxy: %s)", static_cast<void*>(this),
            ch->gatewayUrl.empty() ? "DIRECT" : Log::urlHost(ch->gatewayUrl).c_str(), ch->viaProxy ? "YES" : "NO");
    if (ch->gatewayUrl.empty() && !m_target.intAddress.empty() && m_target.intPort) {
        boost::system::error_code ec;
        const auto address = boost::asio::ip::make_address_v4(m_target.intAddress, ec);
        if (!ec) {
            LOG_DBG("Send CONNECT [%s:%u] command to DP direct connection", m_target.intAddress.c_str(),
                    m_target.intPort);
            const DP::Packets::Connect packet(address.to_uint(), static_cast<uint16_t>(m_target.intPort));
            stream->send(packet.data(), packet.size(), 0);
        }
    }
    // Hand-over: the network's protocol moves onto the winning stream.
    Protocols::IProtocol* replace = stream->protocol();
    stream->setProtocol(m_protocol);
    m_protocol = nullptr;
    if (m_type == DPTransportStat::Server && m_session) m_session->replaceServerConnection(this, stream->ptr());
    m_loop.post([replace] { replace->release(nullptr); });
    m_winner = ch->connection;
    if (m_stat) m_winner->setTransportStat(m_stat, m_type);
    for (auto it = m_channels.begin(); it != m_channels.end(); ++it)
        if (it->get() == ch) {
            m_channels.erase(it);
            break;
        }
    stop();
    return true;
}

DPConnector::Channel* DPConnector::knownChannel(const Channel* channel)
{
    for (auto& ch : m_channels)
        if (ch.get() == channel) return ch.get();
    return nullptr;
}

void DPConnector::onConnectionFailed(ASIO::IOStream* stream, const Channel* channel)
{
    LOG_DBG("DPConnector[%p]::onConnectionFailed(%p)", static_cast<void*>(this), static_cast<void*>(stream));
    if (state() == Closed) return;
    Channel* ch = channel ? knownChannel(channel) : nullptr;
    if (!ch) ch = channelOf(stream);
    if (!ch) {
        checkAllFailed();
        return;
    }
    ch->failed = true;
    for (auto it = m_channels.begin(); it != m_channels.end(); ++it) {
        if (it->get() != ch) continue;
        auto next = std::next(it);
        if (next != m_channels.end() && !(*next)->started) {
            startNextChannel();
            return;
        }
        break;
    }
    checkAllFailed();
}

void DPConnector::stop()
{
    setState(Closed);
    std::list<std::unique_ptr<Channel>> channels = std::move(m_channels);
    m_channels.clear();
    for (auto& ch : channels)
        if (ch->connection) ch->connection->close();
    channels.clear();
    m_timer.cancel();
}

void DPConnector::onClosed()
{
    IOStream::onClosed();
    stop();
}

const char* DPConnector::ioOperationName(uint32_t op)
{
    return op == CONNECT ? "CONNECT" : IOStream::ioOperationName(op);
}

void DPConnector::setIOTimeOut(uint32_t, uint32_t)
{
    throw Exception("DPConnector::setIOTimeOut() - not supported");
}

void DPConnector::setNoDelay(bool)
{
    throw Exception("DPConnector::setNoDelay() - not supported");
}

int DPConnector::setSysSNDBuf(int)
{
    throw Exception("DPConnector::setSysSNDBuf() - not supported");
}

int DPConnector::getSysSNDBuf()
{
    throw Exception("DPConnector::getSysSNDBuf() - not supported");
}

int DPConnector::setSysRCVBuf(int)
{
    throw Exception("DPConnector::setSysRCVBuf() - not supported");
}

int DPConnector::getSysRCVBuf()
{
    throw Exception("DPConnector::getSysRCVBuf() - not supported");
}

void DPConnector::requestData(uint8_t*, uint32_t)
{
    throw Exception("DPConnector::requestData() - not supported");
}

void DPConnector::sendBuffer(Utils::IBuffer*)
{
    throw Exception("DPConnector::sendBuffer() - not supported");
}

boost::asio::io_context& DPConnector::ioContext()
{
    return m_loop.ioContext();
}

} // namespace qv

#include "ZAZ/Transport.h"

#include "ASIO/BaseHTTPLoader.h"
#include "ASIO/ClientConnection.h"
#include "ASIO/EventLoop.h"
#include "ASIO/HTTPLoaderChain.h"
#include "Exception.h"
#include "Log/Log.h"
#include "Protocols/HTTP/URL.h"
#include "UCP/PKT/Bye.h"
#include "UCP/PKT/Ping.h"
#include "ZAZ/BaseRequest.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/ClientListener.h"
#include "ZAZ/Error.h"
#include "ZAZ/LoginRequest.h"
#include "ZAZ/Protocol.h"
#include "ZAZ/RosterContactInfo.h"

namespace ZAZ {

namespace {

// The stream the protocol writes to: the top of the chain (the TLS layer when there is one).
ASIO::IOStream* topOf(const std::shared_ptr<ASIO::ClientConnection>& conn)
{
    return conn ? conn->topStream() : nullptr;
}

} // namespace

Transport::Transport(ClientImpl* client) : m_client(client) {}

Transport::~Transport()
{
    reset();
}

std::string Transport::maskSecrets(std::string text) const
{
    for (const std::string* secret : {&m_settings.token, &m_settings.accessToken, &m_settings.refreshToken}) {
        if (secret->empty()) continue;
        for (size_t at = text.find(*secret); at != std::string::npos; at = text.find(*secret, at + 8))
            text.replace(at, secret->size(), "********");
    }
    return text;
}

void Transport::connect(const ClientConnectInfo& info)
{
    LOG_DBG("ZAZ::Transport connect ...");
    // A new connection ends the requests of the old one: their owners hear "Command aborted".
    endPending(true);
    dropConnection();
    ASIO::EventLoop& loop = m_client->loop();
    auto* protocol = new Protocol(m_client);
    protocol->ioTimeoutSec = sessionTimeoutSec;
    auto conn = std::make_shared<ASIO::ClientConnection>(loop, protocol, "ClientConnection");
    m_connection = conn;
    conn->setIOTimeOut(connectTimeoutSec, 4);
    m_settings.copy(info);
    m_client->setState(Connecting);
    try {
        Protocols::HTTP::URL url(m_settings.url);
        if (!url.isSecure() && !allowPlainText)
            throwException("plain-text URL refused: the login would travel unencrypted");
        protocol->host.assign(url.host.ptr, static_cast<size_t>(url.host.len));
        if (url.port.len > 0) {
            protocol->host += ':';
            protocol->host.append(url.port.ptr, static_cast<size_t>(url.port.len));
        }
        // NOTE: a URL without a path asks for "/": an empty request target is no valid request.
        if (url.pathAndQuery.len > 0)
            protocol->path.assign(url.pathAndQuery.ptr, static_cast<size_t>(url.pathAndQuery.len));
        else
            protocol->path.assign(1, '/');
        // Through a proxy the session is always tunnelled: its upgrade needs the connection itself.
        const auto proxy = ASIO::BaseHTTPLoader::getProxy();
        const bool useProxy = !proxy.first.empty() && proxy.second != 0;
        const ASIO::HTTPLoaderChain chain = ASIO::buildHTTPLoaderChain(loop, protocol, url, useProxy, true);
        conn->setProtocol(chain.lowest);
        if (useProxy) {
            LOG_DBG("ZAZ:: use HTTP proxy [%s]:[%u] for connection", proxy.first.c_str(), proxy.second);
            conn->connect(proxy.first, static_cast<uint16_t>(proxy.second), 0);
        } else {
            conn->connect(url.connectHost(), static_cast<uint16_t>(url.getPort()), 0);
        }
    } catch (const std::exception& e) {
        LOG_PNC("ZAZ::Transport fail start connection: %s", maskSecrets(e.what()).c_str());
        conn->postClose(false);
    }
}

void Transport::close()
{
    LOG_DBG("ZAZ::Transport close ...");
    if (!m_connection) return;
    ASIO::IOStream* top = topOf(m_connection);
    const uint32_t s = top->state();
    if (s == ASIO::IOStream::Connected || s == ASIO::IOStream::Flushing) {
        auto* bye = new UCP::PKT::Bye();
        bye->sendFlags |= Utils::IBuffer::BUF_CLOSE_AFTER_SEND;
        top->sendBuffer(bye);
        return;
    }
    LOG_DBG("ZAZ::Transport not connected, close the socket now");
    m_connection->postClose(false);
}

void Transport::send(UCP::PKT::BasePacket* packet)
{
    if (!packet) return;
    if (!m_connection) {
        LOG_PNC("Drop send out data, transport not connected");
        packet->release();
        return;
    }
    topOf(m_connection)->sendBuffer(packet);
}

void Transport::addPending(BaseRequest* request)
{
    const uint32_t id = request->packet()->requestId();
    // NOTE: ids are unique while the client lives; a replaced entry is released all the same.
    m_pending[id] = RefObj::Ptr<BaseRequest>::adopt(request);
    m_client->listener().zazRequestSent(id);
}

void Transport::onResponse(UCP::PKT::BasePacket* packet)
{
    const uint32_t id = packet->requestId();
    auto it = m_pending.find(id);
    if (it == m_pending.end()) {
        LOG_PNC("ZAZ:: Request %u not found", id);
        return;
    }
    // The completion may end the table (a reset): the request lives on until it returns.
    const RefObj::Ptr<BaseRequest> request = it->second;
    if (!request->onResponse(packet)) return;
    it = m_pending.find(id);
    if (it == m_pending.end() || it->second != request) return;
    m_pending.erase(it);
    m_client->listener().zazRequestDone(id);
}

void Transport::onError(uint32_t code, uint32_t detail, const std::string& text)
{
    const ConnectionState state = m_client->state();
    if (state == Disconnected) {
        LOG_WRN("ZAZ:: Ignore error 0x%X '%s; for disconnected client", detail, text.c_str());
        return;
    }
    auto error = makeRef<Error>(code);
    error->detailCode = detail;
    error->detailText = text;
    uint32_t reason;
    std::string message;
    switch (state) {
    case Connecting:
        reason = 1;
        message = "Can't connect to chat server.";
        break;
    case Configuring:
        reason = 1;
        message = "Can't configure transport connection.";
        break;
    case Authenticating:
        reason = 2;
        message = "Authentication failed.";
        break;
    default:
        reason = 3;
        message = "Connection with chat server lost.";
        break;
    }
    error->set(reason, message);
    m_client->listener().zazError(error);
}

void Transport::endPending(bool tellOwners)
{
    // Taken out first: an owner told of the end may send a new request.
    std::map<uint32_t, RefObj::Ptr<BaseRequest>> pending;
    pending.swap(m_pending);
    for (auto& [id, request] : pending) {
        if (tellOwners) request->abort();
        request = nullptr;
        m_client->listener().zazRequestDone(id);
    }
}

void Transport::onDisconnected()
{
    // The client core outlives this handling even if the listener drops its last reference.
    m_client->addRef();
    ClientImpl* client = m_client;
    m_client->loop().post([client] { client->release(); });
    if (m_client->state() != Disconnected) m_client->setState(Disconnected);
    endPending(true);
    dropConnection();
}

void Transport::startLogin()
{
    m_client->setState(Authenticating);
    LoginRequest::Record r;
    r.connectFlag = m_settings.connectFlag;
    r.options = m_settings.options;
    r.login = m_settings.login;
    r.token = m_settings.token;
    r.accessToken = m_settings.accessToken;
    r.device[0] = m_settings.deviceText1;
    r.device[1] = m_settings.deviceId;
    r.device[2] = m_settings.deviceText3;
    r.device[3] = m_settings.deviceText4;
    r.version = m_client->loginVersionText();
    auto* request = new LoginRequest(m_client, r);
    m_client->addUserDataKeys(request->loginPacket());
    request->packet()->addRef();
    send(request->packet());
    addPending(request);
}

void Transport::onLoginComplete(RosterContactInfo* contact)
{
    m_client->setMyContact(contact);
    m_client->setState(Established);
    m_client->sendClientStatus();
}

void Transport::sendPing()
{
    auto* ping = new UCP::PKT::Ping();
    ping->setPingFlags(UCP::PKT::Ping::AnswerRequested);
    send(ping);
}

void Transport::setIOTimeout(uint32_t seconds)
{
    if (m_connection)
        m_connection->setIOTimeOut(seconds, 4);
    else
        LOG_PNC("ZAZ:: Can't set transport IO Timeout to %u sec", seconds);
}

void Transport::reset()
{
    dropConnection();
    endPending(false);
}

void Transport::dropConnection()
{
    auto conn = std::move(m_connection);
    if (!conn) return;
    ASIO::IOStream* top = conn->topStream();
    Protocols::IProtocol* protocol = top->protocol();
    top->setProtocol(nullptr);
    if (protocol) protocol->detach(top);
    conn->close();
    // Released on the loop: this may run inside the connection's own close handling.
    Protocols::IProtocol::postRelease(protocol, m_client->loop().ioContext());
    m_client->loop().post([conn] {});
}

} // namespace ZAZ

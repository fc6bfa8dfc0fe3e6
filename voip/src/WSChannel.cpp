/*
 * Runs a call's signalling over a WebSocket that may be replaced several times during the call.
 * connect builds the protocol stack and dials, onWSConnectionReady attaches the open link to the
 * WS2SIP session, and onWSConnectionClosed decides between another attempt and the end.
 * m_connState steers this: First or Reconnecting while dialling, Connected, Waiting between
 * attempts, then Closing and Terminated. Server frames arrive through the handlers from onResponse
 * to onRedirect. close says goodbye and waits for the peer, while terminate is the final step and
 * reports to the SIP engine. The SBC record is shared with the session and needs its lock.
 */
#include "WSChannel.h"

#include "ASIO/ClientConnection.h"
#include "ASIO/EventLoop.h"
#include "ASIO/HTTPProxyTransport.h"
#include "Exception.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "Protocols/HTTP/URL.h"
#include "SBCInfo.h"
#include "SIPEngine.h"
#include "SSL/SSLEngine.h"
#include "SSL/WinSSLTransport.h"
#include "SignalRedact.h"
#include "Utils/Clock.h"
#include "Utils/StopDeadline.h"
#include "VoIPService.h"
#include "VoIPException.h"
#include "VoIPSession.h"
#include "WS2SIP/FrameWriter.h"
#include "WS2SIPProtocol.h"
#include "WSCDebugPlugin.h"

#include <arpa/inet.h>

#include <boost/asio/ip/address.hpp>

#include <cstdlib>
#include <exception>

namespace qv {

namespace {

uint32_t nowMs()
{
    // The 32-bit value wraps after about 49.7 days. Unsigned differences stay right across the
    // wrap: from 4294967290 to 4 gives 10.
    return static_cast<uint32_t>(Utils::monotonicMs());
}

bool secureScheme(const std::string& url)
{
    const size_t colon = url.find("://");
    // A text without a scheme, such as a relative path, counts as not secure.
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return scheme == "HTTPS" || scheme == "WSS";
}

// The frame parser's listener has no error channel but an exception: the connection that reads
// the frame logs it and closes. A malformed crypto line goes as the core's Exception, other
// refusals as VoIPException, as the log has named them.
template <class R>
[[noreturn]] void refuseFrame(const R& refused)
{
    if (refused.error() == Error::MalformedCrypto) throw Exception(refused.message());
    throw VoIPException(refused.message());
}

} // namespace

std::shared_ptr<WSChannel> WSChannel::create(const Notice& start, ASIO::EventLoop* loop)
{
    // Without a loop of its own the channel runs on the SIP engine, which is itself an event loop.
    return std::make_shared<WSChannel>(start, loop ? *loop : static_cast<ASIO::EventLoop&>(*SIPEngine::instance()));
}

WSChannel::WSChannel(const Notice& start, ASIO::EventLoop& loop)
    : VoIPChannel(start), m_loop(loop), m_ws2sip(true, *this)
{
    const auto info = start.getAttr("info");
    // A channel without its line cannot be made: the SIP engine fails the start notice.
    if (!info) throw VoIPException(info.message());
    m_line = VoIPClient::LineInfo::fromJSON(*info);
    LOG_MA1("WSChannel::WSChannel(%p)", static_cast<void*>(this));
    m_sbcInfo = start.session() ? start.session()->sbcInfo() : std::make_shared<SBCInfo>();
    {
        Utils::MutexLock guard(m_sbcInfo->lock);
        // The record belongs to the session and may carry values of an earlier channel, so it is
        // reset before this one's id and key go in.
        m_sbcInfo->resetForChannel();
        m_sid = m_line.sessionId;
        // An id in the line means an existing server session is to be taken over. The environment
        // variables count only when the line has none and both are set. Otherwise the id stays 0
        // until the welcome brings one.
        if (m_sid != 0) {
            m_key = m_line.sessionKey;
            m_replacePending = true;
        } else if (const char* sid = std::getenv("WS_SID"); sid && std::getenv("WS_KEY")) {
            m_sid = static_cast<uint32_t>(std::strtoul(sid, nullptr, 10));
            m_key = static_cast<uint32_t>(std::strtoul(std::getenv("WS_KEY"), nullptr, 10));
            m_replacePending = true;
            // The id as set; the key's place stays empty.
            LOG_INF("Use WS_SID=[%s] and WS_KEY=[%s] env vars", Log::outsideText(sid, 20).c_str(), "");
        }
        m_sbcInfo->sid = m_sid;
        m_sbcInfo->key = m_key;
    }
    m_reconnectTimer = ASIO::Timer::Ptr(new ASIO::Timer(m_loop.ioContext()));
    m_retryTimer = ASIO::Timer::Ptr(new ASIO::Timer(m_loop.ioContext()));
    m_noticeTimer = ASIO::Timer::Ptr(new ASIO::Timer(m_loop.ioContext()));
    // After the SBC record's lock: the listing takes the plug-in's lock, then the record's.
    WSCDebugPlugin::instance().addChannel(this);
}

WSChannel::~WSChannel()
{
    LOG_MA1("WSChannel::~WSChannel(%p)", static_cast<void*>(this));
    // A channel that never reached close or terminate must not stay listed.
    WSCDebugPlugin::instance().removeChannel(this);
    m_reconnectTimer->stop();
    m_retryTimer->stop();
    m_noticeTimer->stop();
    // The volatile access keeps the compiler from dropping a write to an object that is about to
    // end.
    volatile uint32_t* key = &m_key;
    *key = 0;
    // terminate cannot be used here: shared_from_this throws once the last handle is gone. The
    // session is detached first, so it no longer refers to the connection being closed.
    if (m_connection) {
        m_ws2sip.detachConnection(nullptr);
        m_connection->close();
    }
}

std::string WSChannel::userAgent()
{
    const VoIPService& s = VoIPService::instance();
    return s.getName() + "_" + s.getVersionText() + "/" + s.getPlatform();
}

std::string WSChannel::url(bool replace) const
{
    // The path is appended directly, so the base URL must end with its slash. Id 42 and key 7 add
    // "ws2sip.42?key=7", plus "&mode=replace" while a takeover is pending and asked for; id 0 adds
    // "ws2sip.new". The result contains the key, so log lines use loggedUrl.
    std::string u = m_line.sbcUrl;
    if (m_sid != 0) {
        u += "ws2sip." + std::to_string(m_sid) + "?key=" + std::to_string(m_key);
        if (m_replacePending && replace) u += "&mode=replace";
    } else {
        u += "ws2sip.new";
    }
    return u;
}

std::string WSChannel::loggedUrl(bool replace) const
{
    return redactSignalling(url(replace));
}

bool WSChannel::leavesTls(const std::string& next) const
{
    // True just for a step from secure to plain. Plain to plain and plain to secure are allowed.
    return secureScheme(m_line.sbcUrl) && !secureScheme(next);
}

void WSChannel::start(const Notice& notice)
{
    // The hello is written here once per start; the reconnect and redirect paths call connect
    // alone and write none themselves.
    connect(true);
    VoIPChannel::start(notice);
    ::WS2SIP::Hello hello;
    hello.version = 65545;
    hello.to = m_line.toNumber;
    hello.name = m_line.userName;
    hello.address = m_line.userEmail;
    hello.userNumber = m_line.userNumber;
    hello.userToken = m_line.userToken;
    using ::WS2SIP::ChatMode;
    // A chat mode other than On or Off goes out as NotSent.
    const bool chat = m_line.chatMode == ChatMode::On || m_line.chatMode == ChatMode::Off;
    hello.chat = chat ? m_line.chatMode : toWire(ChatMode::NotSent);
    hello.rtp = true;
    hello.ua = userAgent();
    m_ws2sip.frameWriter().writeHello(hello);
    flushWriter();
}

void WSChannel::connect(bool replace)
{
    const std::string target = url(replace);
    Protocols::HTTP::URL parsed(target);
    VoIPService& service = VoIPService::instance();
    const bool proxy = service.isProxyAllowed() && !service.getProxy().empty();
    if (proxy)
        LOG_INF("Try call to [%s] via [%s]", loggedUrl(replace).c_str(), service.getProxy().c_str());
    else
        LOG_INF("Try call to [%s]", loggedUrl(replace).c_str());
    std::string hostPort;
    parsed.hostPort(hostPort);
    const std::string host = parsed.connectHost();
    const uint16_t port = static_cast<uint16_t>(parsed.getPort());
    // The stack is built from the top down: the WebSocket protocol, TLS below it for a secure URL,
    // the proxy tunnel below that, and the TCP connection at the bottom. Each layer is given the
    // one above it.
    auto* ws = new WS2SIPProtocol(weak_from_this(), parsed.pathAndQuery.str().empty() ? "/" : parsed.pathAndQuery.str(),
                                  hostPort);
    ws->userAgent = userAgent() + " (VOIP " + VoIPService::version().toString() + ")";
    Protocols::IProtocol* bottom = ws;
    // TLS is given the server's host even with a proxy, because its peer is the server at the far
    // end of the tunnel.
    if (parsed.isSecure()) bottom = new WinSSLTransport(SSLEngine::instance(), m_loop, bottom, host.c_str());
    std::string connectHost = host;
    uint16_t connectPort = port;
    if (proxy) {
        auto* tunnel = new ASIO::HTTPProxyTransport(m_loop, bottom);
        tunnel->targetHost = host;
        tunnel->targetPort = port;
        bottom = tunnel;
        // "proxy:3128" splits at index 5 into host "proxy" and port 3128; "proxy" alone is used
        // whole with port 80. The TCP connection goes to this host, while the tunnel keeps the
        // real target.
        const std::string& p = service.getProxy();
        const size_t colon = p.find(':');
        connectHost = p.substr(0, colon);
        connectPort =
            colon == std::string::npos ? 80 : static_cast<uint16_t>(std::strtoul(p.c_str() + colon + 1, nullptr, 10));
    }
    // Taken when an attempt starts, so tryReconnect spaces attempts from start to start, however
    // long one takes to fail.
    m_lastConnect = nowMs();
    m_connection = std::make_shared<ASIO::ClientConnection>(m_loop, bottom, "ClientConnection");
    // Lets the protocol name the bottom connection in its reports; onWSConnectionClosed compares
    // that pointer with m_connection.
    ws->connection = m_connection.get();
    m_connection->setIOTimeOut(12, 6);
    m_connection->connectWithFlag8(connectHost, connectPort, 5);
    // The state records what a failure means: a first attempt that fails ends the call, a
    // reconnect that fails is tried again.
    m_connState = replace ? First : Reconnecting;
}

void WSChannel::flushWriter()
{
    if (m_ws2sip.frameWriter().pending().empty()) return;
    m_ws2sip.frameWriter().flush();
}

void WSChannel::sendOffer(const std::string& sdp)
{
    m_ws2sip.frameWriter().writeInvite(sdp);
    // The first offer of a takeover is followed by one refresh request. Clearing the flag also
    // removes "&mode=replace" from the URLs built later.
    if (m_replacePending) {
        m_ws2sip.frameWriter().writeMessage("REFRESH 0");
        m_replacePending = false;
    }
    flushWriter();
}

void WSChannel::sendAnswer(const std::string& sdp)
{
    m_ws2sip.frameWriter().writeResponse(200, sdp);
    flushWriter();
}

void WSChannel::sendMessage(const std::string& text)
{
    m_ws2sip.frameWriter().writeMessage(text);
    flushWriter();
}

void WSChannel::sendChatMessage(const std::string& from, const std::string& to, const std::string& text,
                                const std::string& meta)
{
    m_ws2sip.frameWriter().writeChatMsg({from, {}, to, text, meta});
    flushWriter();
}

void WSChannel::armNoticeTimer(uint32_t ms, uint64_t generation)
{
    // A weak handle, unlike the other timers' strong ones: a pending notice timeout does not keep
    // the channel alive. The generation is handed back unchanged to onNoticeTimeout.
    std::weak_ptr<WSChannel> weak = weak_from_this();
    m_noticeTimer->start(ms, [weak, generation] {
        if (auto self = weak.lock()) self->onNoticeTimeout(generation);
    });
}

bool WSChannel::onWSConnectionReady(ASIO::IOStream* connection)
{
    // The link can open after the call has begun to end. It is closed again, and false keeps the
    // protocol from taking the session.
    if (m_connState == Closing || m_connState == Terminated) {
        LOG_PNC("WSChannel::onWSConnectionReady() - channel already in state %i", m_connState);
        connection->close();
        return false;
    }
    m_connState = Connected;
    m_ws2sip.attachConnection(connection);
    // The addresses are the TCP connection's, below any TLS or proxy transport.
    ASIO::Connection* conn = m_connection.get();
    // The error_code overloads do not throw for a socket that has already gone. If ec ends up set,
    // the IPv4 branch runs and keeps the text of eight zeros.
    boost::system::error_code ec;
    boost::asio::ip::tcp::endpoint local, peer;
    if (conn) {
        local = conn->socket().local_endpoint(ec);
        peer = conn->socket().remote_endpoint(ec);
    }
    if (conn && !ec && !local.address().is_v4()) {
        LOG_INF("WSChannel connected via IPv6");
        const std::string prefix = ipv6Prefix(peer.address().to_string());
        LOG_INF("WSChannel connected via IPv6 [%s]", prefix.c_str());
        // Each branch clears the other one's field, so a reconnect over the other address family
        // leaves no stale address behind.
        Utils::MutexLock guard(m_sbcInfo->lock);
        m_sbcInfo->ipv6Prefix = prefix;
        m_sbcInfo->localIPv4.clear();
    } else {
        LOG_INF("WSChannel connected via IPv4");
        char text[9] = "00000000";
        // Two hex digits per octet, first octet first: octets 1, 2, 3 and 4 give "01020304". The
        // ninth byte of the buffer is the terminator.
        if (conn && !ec) std::snprintf(text, sizeof text, "%08X", local.address().to_v4().to_uint());
        Utils::MutexLock guard(m_sbcInfo->lock);
        m_sbcInfo->ipv6Prefix.clear();
        m_sbcInfo->localIPv4 = text;
    }
    setReady(true);
    // Ends the guard started when the link was lost. A guard armed through armGuard is not stopped
    // here, but on expiry it finds the state Connected and does nothing.
    m_retryTimer->stop();
    return true;
}

std::string WSChannel::ipv6Prefix(const std::string& address)
{
    boost::system::error_code ec;
    auto a = boost::asio::ip::make_address_v6(address, ec);
    if (ec) {
        // A v4-mapped or plain IPv4 text has no IPv6 prefix of its own.
        return {};
    }
    auto bytes = a.to_bytes();
    // The last two groups are forced to 1, so the text ends in "1:1" and a cut of three characters
    // removes just them: a:b:c:d:e:f:7:8 becomes "a:b:c:d:e:f:". Zero groups could be folded into
    // "::", and the fixed cut would then be wrong.
    bytes[12] = 0;
    bytes[13] = 1;
    bytes[14] = 0;
    bytes[15] = 1;
    std::string text = boost::asio::ip::address_v6(bytes).to_string();
    return text.size() > 3 ? text.substr(0, text.size() - 3) : text;
}

void WSChannel::onWSConnectionClosed(ASIO::IOStream* connection, bool mayReconnect)
{
    // A late report from a connection already replaced, for example after a redirect, must not
    // disturb the current one.
    if (!m_connection || connection != static_cast<ASIO::IOStream*>(m_connection.get())) {
        if (m_connection)
            LOG_WRN("WSChannel::onWSConnectionClosed(%p (ll: %p)) - current connection is %p",
                    static_cast<void*>(connection), static_cast<void*>(connection),
                    static_cast<void*>(m_connection.get()));
        return;
    }
    setReady(false);
    // The report may come from inside this very connection, so a local handle keeps it alive until
    // the function returns.
    auto keep = m_connection;
    m_connection.reset();
    m_ws2sip.detachConnection(connection);
    // False overrides the state: the call ends even if it had been connected before.
    if (!mayReconnect) return terminate();
    auto self = shared_from_this();
    switch (m_connState) {
    // A call that never got its first link is not retried, and for a closing one this is the end
    // it was waiting for.
    case First:
    case Closing: terminate(); break;
    case Connected: {
        // A call that has not reconnected within the guard time ends.
        std::function<void()> expired = [self] {
            if (self->m_connState != Connected) self->terminate();
        };
        if (armGuard)
            armGuard(guardMs, std::move(expired));
        else
            m_retryTimer->start(guardMs, std::move(expired));
        m_connState = Waiting;
        tryReconnect();
        break;
    }
    // The guard is not started again here, so its time runs from the first loss and covers the
    // failed attempts together.
    case Reconnecting:
        m_connState = Waiting;
        tryReconnect();
        break;
    case Terminated: break;
    default: LOG_PNC("WSChannel::onWSConnectionClosed() - unsuportet conection state %i", m_connState); break;
    }
}

void WSChannel::tryReconnect()
{
    // A wait can end after the call has, so the state decides whether there is still something to
    // reconnect.
    if (m_connState != Waiting) {
        LOG_INF("Ignore tryReconnect for state %i", m_connState);
        return;
    }
    // If the gap were 3000 ms and 1200 ms had passed since the last attempt began, the next would
    // wait 1800 ms. Once the gap has passed, it starts at once.
    const uint32_t elapsed = nowMs() - m_lastConnect;
    if (elapsed >= reconnectGapMs) return connect(false);
    LOG_INF("Try reconnect in %u msec", reconnectGapMs - elapsed);
    auto self = shared_from_this();
    // Tells terminate that a wait was cut short.
    m_reconnectWaiting = true;
    m_reconnectTimer->start(reconnectGapMs - elapsed, [self] {
        self->m_reconnectWaiting = false;
        self->tryReconnect();
    });
}

void WSChannel::onResponse(int32_t status, const std::string& body)
{
    if (status == 200) {
        // A 200 carries the SDP answer to our offer. Text that cannot be parsed, or an answer that
        // onAnswer refuses, leaves as an exception.
        auto answer = m_media->parseSDP(body, currentParams());
        if (!answer) refuseFrame(answer);
        if (const auto taken = onAnswer(*answer); !taken) refuseFrame(taken);
    } else if (status == 180) {
        setCallState(CallState::Ringing);
    } else if (status == 491) {
        LOG_EVT("Receive 491 on invite response, repeat last notice in 1-2 seconds");
        // Released first, since the retry below runs only when no notice is busy.
        releaseBusy();
        auto self = shared_from_this();
        // The clock's last three digits spread the delay over 1000 to 1999 ms: a time ending in
        // 250 gives 1250. The conditions are tested after the wait because the link, the queue or
        // the current notice may have changed meanwhile.
        m_retryTimer->start(1000 + nowMs() % 1000, [self] {
            if (self->ready() && self->queued() && !self->busy()) self->processNextNotice();
        });
    } else {
        // The notice fails instead of keeping the queue waiting for an answer that will not come.
        LOG_FLT("WSChannel::onResponse() - bad response status %i", status);
        onOfferRefused();
    }
}

void WSChannel::onInvite(const std::string& sdp)
{
    auto offer = m_media->parseSDP(sdp, currentParams());
    if (!offer) refuseFrame(offer);
    if (const auto taken = onOffer(*offer); !taken) refuseFrame(taken);
}

void WSChannel::onMessage(const std::string& text)
{
    onRTMessage(text);
}

void WSChannel::onChatMsg(const ::WS2SIP::ChatMsg& msg)
{
    onChatMessage(msg.fromSID, msg.toSID, msg.text, msg.meta);
}

void WSChannel::onStoped(const std::string& reason)
{
    LOG_INF("Receive STOPED with reason '%s'", redactSignalling(reason, 100).c_str());
    // Reported before close, which may wait for the peer, so the ending state does not depend on
    // that wait.
    setCallState(CallState::Ending);
    close();
}

void WSChannel::onReplaced()
{
    LOG_INF("Receive REPLACED ");
    setCallState(CallState::Ending);
    close();
}

void WSChannel::onHello(const ::WS2SIP::Hello& hello, ::WS2SIP::Session&)
{
    // A hello from the server is logged and changes nothing; the DTMF and ASN handlers below do
    // the same.
    LOG_PNC("Server sent HELLO ??? [%s, %s, %s]", redactSignalling(hello.to, 64).c_str(),
            redactSignalling(hello.name, 64).c_str(), redactSignalling(hello.ua, 64).c_str());
}

void WSChannel::onDtmf(const std::string& digits)
{
    LOG_PNC("Bridge send DTMF [%s]", Log::textSize(digits).c_str());
}

void WSChannel::onAsn(bool)
{
    LOG_PNC("Bridge send ASN mode");
}

void WSChannel::onWelcome(const ::WS2SIP::Welcome& w)
{
    Utils::MutexLock guard(m_sbcInfo->lock);
    // The id and key come first because they throw when they differ from the current ones; the
    // rest of the record is then left as it was.
    setWS2SIPSessionId(w.sid);
    setWS2SIPSessionKey(w.key);
    m_sbcInfo->serverVersion = w.version;
    m_sbcInfo->mediaKey = w.rtpKey;
    // The new base URL serves later connects, and the present connection stays up. Refusing a
    // change to plain is just logged, and the remaining welcome values are still taken.
    if (!w.sbcUrl.empty() && w.sbcUrl != m_line.sbcUrl) {
        if (leavesTls(w.sbcUrl)) {
            LOG_FLT("WSChannel[%p] - refused to change base URL from TLS to plain '%s'", static_cast<void*>(this),
                    redactSignalling(w.sbcUrl).c_str());
        } else {
            LOG_INF("WSChannel[%p] - change base URL from '%s' to '%s'", static_cast<void*>(this),
                    redactSignalling(m_line.sbcUrl).c_str(), redactSignalling(w.sbcUrl).c_str());
            m_line.sbcUrl = w.sbcUrl;
        }
    }
    m_sbcInfo->gatewayUrl = w.gwUrl;
    m_sbcInfo->vqrUrl = w.vqr;
    m_sbcInfo->welcomeTime = nowMs();
    m_sbcInfo->stunServer = w.stun;
}

void WSChannel::setWS2SIPSessionId(uint32_t sid)
{
    // 0 means no id yet: 42 is then adopted, a later 42 is accepted, and 43 throws. The caller
    // must hold the SBC record's lock, as the record is written below.
    if (m_sid == 0)
        m_sid = sid;
    else if (sid != m_sid)
        throwExceptionf("WSChannel::setWS2SIPSessionId() - try set %u but current id is %u", sid, m_sid);
    m_sbcInfo->sid = m_sid;
}

void WSChannel::setWS2SIPSessionKey(uint32_t key)
{
    // The key is a secret: the refusal names neither value.
    if (m_key == 0)
        m_key = key;
    else if (key != m_key)
        throwException("WSChannel::setWS2SIPSessionKey() - try set another key than the current one");
    m_sbcInfo->key = m_key;
}

void WSChannel::checkRedirect(const std::string& target) const
{
    LOG_INF("VOIP:: Redirect to new SBC URL [%s] from [%s]", redactSignalling(target).c_str(),
            redactSignalling(m_line.sbcUrl).c_str());
    // The texts are compared exactly; following a redirect to the present address would only
    // repeat the same connect.
    if (target == m_line.sbcUrl) throwException("Try redirect to same URL");
}

void WSChannel::onRedirect(const std::string& target)
{
    checkRedirect(target);
    followRedirect(target);
}

void WSChannel::followRedirect(const std::string& target)
{
    if (leavesTls(target)) {
        // The token and the keys would go out in clear: the call stays where it is.
        LOG_FLT("WSChannel[%p] - refused redirect from TLS to a plain connection", static_cast<void*>(this));
        return;
    }
    // Once m_connection is reset, the old connection's closing report no longer matches and is
    // ignored; otherwise it would be taken for the loss of the new link.
    if (m_connection) {
        m_ws2sip.detachConnection(m_connection.get());
        m_connection->postClose(false);
        m_connection.reset();
    }
    setReady(false);
    // Kept as the base URL, so later reconnects also go to the new server.
    m_line.sbcUrl = target;
    m_connState = First;
    connect(true);
}

void WSChannel::onUpgradeRedirect(const std::string& location)
{
    checkRedirect(location);
    // Unlike followRedirect, which returns and leaves an open link in use, this throws: the
    // upgrade got no open link to stay on, and the protocol reports the failure back.
    if (leavesTls(location)) throwException("Refused redirect from TLS to a plain connection");
    auto self = shared_from_this();
    // Off the protocol's callback: the redirect replaces the connection that is calling.
    m_loop.post([self, location] {
        // The call may end between the post and this handler, and a new connection would then
        // bring it back.
        if (self->m_connState == Terminated || self->m_connState == Closing) return;
        self->followRedirect(location);
    });
}

void WSChannel::close()
{
    // Unlisted at once, so the console does not feed text to a channel that is closing.
    WSCDebugPlugin::instance().removeChannel(this);
    try {
        if (m_ws2sip.connection()) {
            // Set before anything is sent, so the loss of the link that follows leads to terminate
            // and not to a reconnect.
            m_connState = Closing;
            m_ws2sip.frameWriter().writeStoped("bye");
            flushWriter();
            // A WebSocket link ends with its closing handshake; another kind of protocol is just
            // closed.
            if (auto* ws = dynamic_cast<Protocols::WEBSocket*>(m_ws2sip.connection()->protocol()))
                ws->close(m_ws2sip.connection());
            else
                m_ws2sip.connection()->postClose(false);
            // A peer that never completes the closing handshake does not keep the call alive, nor
            // the program's stop beyond its deadline.
            auto self = shared_from_this();
            m_retryTimer->start(static_cast<uint32_t>(Utils::StopDeadline::instance().cap(closeWaitMs)), [self] {
                if (self->m_connState == Closing) self->terminate();
            });
            return;
        }
    } catch (const std::exception& e) {
        LOG_FLT("Exception on close WSChannel: %s", e.what());
    }
    // Reached when no link is attached or when saying goodbye threw.
    terminate();
}

void WSChannel::terminate()
{
    // The closing timer, the guard and a closed connection can each lead here, so a second call
    // must do nothing.
    if (m_connState == Terminated) return;
    WSCDebugPlugin::instance().removeChannel(this);
    try {
        if (m_ws2sip.connection()) {
            m_ws2sip.frameWriter().writeStoped("bye");
            flushWriter();
            m_ws2sip.connection()->postClose(false);
        } else if (m_connection) {
            // A connection that is still dialling was not attached to the session: there is nobody
            // to say goodbye to, so it is closed directly.
            m_connection->close();
        }
    } catch (const std::exception& e) {
        LOG_FLT("Exception on terminate WSChannel: %s", e.what());
    }
    m_connState = Terminated;
    setCallState(CallState::Ending);
    m_retryTimer->stop();
    m_reconnectTimer->stop();
    m_noticeTimer->stop();
    // Keeps the channel alive to the end of this function, even if the SIP engine lets go of its
    // handle in the call below.
    auto self = shared_from_this();
    if (m_reconnectWaiting) {
        // A cancelled reconnect wait still ends in tryReconnect, which finds the channel gone.
        m_reconnectWaiting = false;
        m_loop.post([self] { self->tryReconnect(); });
    }
    // Told last, when the state is final and the timers are stopped.
    SIPEngine::instance()->onWSChannelClosed(session().get(), this);
}

void WSChannel::describe(std::string& out) const
{
    char line[512];
    uint32_t sid;
    {
        // Just the id is copied under the lock, which is released before the formatting. A line
        // longer than 511 characters is cut by snprintf.
        Utils::MutexLock guard(m_sbcInfo->lock);
        sid = m_sbcInfo->sid;
    }
    std::snprintf(line, sizeof line, "WS Channel %p to:[%s], sid:%u, sbc:%s", static_cast<const void*>(this),
                  Log::maskedNumber(m_line.toNumber).c_str(), sid, redactSignalling(m_line.sbcUrl, 200).c_str());
    out += line;
}

} // namespace qv

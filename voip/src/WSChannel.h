#pragma once
// qv::WSChannel: the signalling channel of one call over a WebSocket to the session border
// controller, XML frames (XFL) carrying WS2SIP. Keeps one WS2SIP session across reconnects
// (frames the server has not acknowledged are sent again), reconnects after a lost link within
// 52 s, follows redirects (never from TLS to plain: the token and keys would go out in clear),
// retries an offer refused with 491 after 1-2 s. Thread: the SIP engine's loop.
#include "Notice.h"
#include "SBCInfo.h"
#include "VoIPChannel.h"
#include "VoIPClient.h"
#include "WS2SIP/FrameParserListener.h"
#include "WS2SIP/Session.h"

#include "ASIO/Timer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ASIO {
class ClientConnection;
class EventLoop;
class IOStream;
} // namespace ASIO

namespace qv {

class WSChannel : public VoIPChannel,
                  public ::WS2SIP::FrameParserListener,
                  public std::enable_shared_from_this<WSChannel> {
public:
    enum ConnState : int32_t {
        New = 0,
        First = 1,
        Connected = 2,
        Waiting = 3,
        Reconnecting = 4,
        Closing = 5,
        Terminated = 6
    };

    // On the SIP engine's loop (or the given one, for tests).
    static std::shared_ptr<WSChannel> create(const Notice& start, ASIO::EventLoop* loop = nullptr);
    WSChannel(const Notice& start, ASIO::EventLoop& loop);
    ~WSChannel() override;

    void start(const Notice& notice) override;
    void sendOffer(const std::string& sdp) override;
    void sendAnswer(const std::string& sdp) override;
    void sendMessage(const std::string& text) override;
    void sendChatMessage(const std::string& from, const std::string& to, const std::string& text,
                         const std::string& meta) override;
    void close() override;
    void terminate();
    void describe(std::string& out) const;

    // From the protocol object.
    bool onWSConnectionReady(ASIO::IOStream* connection);
    void onWSConnectionClosed(ASIO::IOStream* connection, bool mayReconnect);
    // An HTTP 3xx of the upgrade; throws for the same URL or a TLS → plain change.
    void onUpgradeRedirect(const std::string& location);

    // Frames.
    void onRedirect(const std::string& url) override;
    void onHello(const ::WS2SIP::Hello& hello, ::WS2SIP::Session& session) override;
    void onWelcome(const ::WS2SIP::Welcome& welcome) override;
    // The welcome's numbers, under the SBC record's lock: stored when none is set yet; another
    // value than the stored one throws Exception and keeps it.
    void setWS2SIPSessionId(uint32_t sid) TK_REQUIRES(m_sbcInfo->lock);
    void setWS2SIPSessionKey(uint32_t key) TK_REQUIRES(m_sbcInfo->lock);
    void onInvite(const std::string& sdp) override;
    void onResponse(int32_t status, const std::string& body) override;
    void onMessage(const std::string& text) override;
    void onChatMsg(const ::WS2SIP::ChatMsg& msg) override;
    void onStoped(const std::string& reason) override;
    void onReplaced() override;
    void onDtmf(const std::string& digits) override;
    void onAsn(bool on) override;

    ::WS2SIP::Session& ws2sip() { return m_ws2sip; }
    int32_t connState() const noexcept { return m_connState; }
    const std::string& baseUrl() const noexcept { return m_line.sbcUrl; }
    const std::shared_ptr<SBCInfo>& sbcInfo() const noexcept { return m_sbcInfo; }
    // The URL of the next connection, without the key's value (for logs and tests).
    std::string loggedUrl(bool replace) const;

    // "VoIP_<version>/<platform>": the hello's user agent; the upgrade request adds " (VOIP x.y.z)".
    static std::string userAgent();
    // The first 96 bits of an IPv6 address as text ending in ':' (2001:db8::5 → "2001:db8::").
    static std::string ipv6Prefix(const std::string& address);

    // Reconnect and guard timings; tests shorten them.
    uint32_t reconnectGapMs = 500;
    uint32_t guardMs = 52000;
    // Arms the reconnect guard (default: the retry timer). Tests put a manual clock here: they keep
    // the handler and run it when they let the time pass.
    std::function<void(uint32_t ms, std::function<void()> expired)> armGuard;
    // The current connection to the SBC, or none (a test view).
    ASIO::ClientConnection* connection() const noexcept { return m_connection.get(); }
    // How long close waits for the peer's end of the closing handshake (no longer than what is left
    // of the program's stop, Utils::StopDeadline).
    uint32_t closeWaitMs = 3000;

protected:
    void armNoticeTimer(uint32_t ms, uint64_t generation) override;

private:
    void connect(bool replace);
    std::string url(bool replace) const;
    void flushWriter();
    void tryReconnect();
    // Logs the redirect; throws for the base URL itself.
    void checkRedirect(const std::string& target) const;
    void followRedirect(const std::string& target);
    void setConnState(int32_t state) { m_connState = state; }
    // True when moving from the base URL to next would leave TLS.
    bool leavesTls(const std::string& next) const;

    ASIO::EventLoop& m_loop;
    ::WS2SIP::Session m_ws2sip;
    std::shared_ptr<SBCInfo> m_sbcInfo;
    bool m_replacePending = false;
    VoIPClient::LineInfo m_line;
    uint32_t m_sid = 0;
    uint32_t m_key = 0;
    std::shared_ptr<ASIO::ClientConnection> m_connection;
    int32_t m_connState = New;
    uint32_t m_lastConnect = 0;
    bool m_reconnectWaiting = false; // the reconnect timer is armed
    ASIO::Timer::Ptr m_reconnectTimer, m_retryTimer, m_noticeTimer;
};

} // namespace qv

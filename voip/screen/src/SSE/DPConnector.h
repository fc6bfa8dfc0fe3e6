#pragma once
// qv::DPConnector: the connection the screen-share engine hands to the DP network for its
// server and the conference's system proxy. To the network it is a stream carrying the network's
// protocol; inside it races up to four tries, each started 1.2 s after the one before (at once
// after a failure): direct, direct through the system's HTTP proxy, through the media gateway and
// through the gateway via the proxy. A direct try switches to TLS by StartTLS and checks the
// certificate (its name, and the fingerprint pinned by signalling); one without either is made
// only when a development setting allows it (Target::allowPlain). The first try that is ready
// wins: the network's protocol moves onto it, the DP session is told (server connections), the
// other tries are closed, and the winner goes on probation with the transport statistics.
// Thread: its loop (the VoIP service loop); no lock.
#include "ASIO/IOStream.h"
#include "RefObj.h"
#include "SSE/DPConnection.h"
#include "SSE/DPTransportStat.h"
#include "SSE/Error.h"
#include "Utils/Result.h"

#include <boost/asio/steady_timer.hpp>

#include <list>
#include <memory>
#include <string>

namespace DP::Net {
class Session;
} // namespace DP::Net

namespace Protocols::HTTP {
class URL;
} // namespace Protocols::HTTP

namespace qv {

class DPConnector : public ASIO::IOStream {
public:
    static constexpr uint32_t kHeadStartMs = 1200;

    struct Target {
        std::string host;
        uint32_t port = 0;
        uint32_t timeoutSec = 0;
        std::string intAddress; // the server behind the border controller (server connections)
        uint32_t intPort = 0;
        std::string fingerprint; // SHA-1 of the server certificate, as signalling wrote it
        std::string commonName;
        std::string gatewayUrl;
        std::string ipv6Prefix; // direct tries go to prefix + IPv4 when set
        // A direct try with no certificate to check may go unencrypted (a development setting).
        bool allowPlain = false;
    };

    // session: told about the winning server connection (type 1); stat may be null.
    DPConnector(ASIO::EventLoop& loop, Protocols::IProtocol* protocol, RefObj::Ptr<DPTransportStat> stat,
                DP::Net::Session* session, uint32_t type);
    ~DPConnector() override;

    void start(const Target& target);
    // Closes every try; the connector is closed.
    void stop();

    // The connection of the try that won (none before).
    const std::shared_ptr<DPConnection>& winner() const noexcept { return m_winner; }
    // The tries in order: "DIRECT" or the gateway URL, "+proxy" when through the HTTP proxy.
    std::list<std::string> tries() const;
    // "host" and "port" of an HTTP proxy text ("host:port"); false when it does not split so.
    static bool splitProxy(const std::string& text, std::string& host, uint32_t& port);
    // The IPv6 address under prefix for a dotted IPv4 host ("64:ff9b::" + 10.1.2.3 =
    // "64:ff9b::a01:203"); empty when host is no IPv4 address.
    static std::string mapToIPv6(const std::string& prefix, const std::string& host);
    // "host:port" of a gateway URL for the gateway's handshake: an IPv6 literal keeps its
    // brackets; the port is the URL's, else 443 for https and wss, else 80.
    static std::string gatewayEndpoint(const std::string& gatewayUrl);
    static std::string gatewayEndpoint(const Protocols::HTTP::URL& url);

    // ASIO::IOStream
    void onClosed() override;
    const char* ioOperationName(uint32_t op) override;
    std::string localAddress() override { return "DPConnector"; }
    std::string remoteAddress() override { return "DPConnector"; }
    void setIOTimeOut(uint32_t seconds, uint32_t ticks) override;
    uint32_t getIOTimeOutSec() override { return 0; }
    void setNoDelay(bool on) override;
    int setSysSNDBuf(int size) override;
    int getSysSNDBuf() override;
    int setSysRCVBuf(int size) override;
    int getSysRCVBuf() override;
    bool isSendQueueEmpty() override { return true; }
    uint32_t sendQueueCount() override { return 0; }
    uint32_t sendQueueSize() override { return 0; }
    void requestData(uint8_t* data, uint32_t size) override;
    void sendBuffer(Utils::IBuffer* buffer) override;
    boost::asio::io_context& ioContext() override;

private:
    class ReplaceProtocol;
    // One try: direct or through the gateway, either one through the HTTP proxy or not.
    struct Channel {
        Channel(DPConnector& connector, bool viaProxy, std::string gatewayUrl);
        virtual ~Channel();
        // Builds the try's protocol stack and starts its connection (marked started); counts its
        // bytes in stat's TCP statistics when there are any.
        Utils::Result<void, SSE::Error> connect(const RefObj::Ptr<DPTransportStat>& stat);

        DPConnector& connector;
        bool viaProxy = false;
        std::string gatewayUrl; // empty: a direct try
        std::string proxyHost;
        uint32_t proxyPort = 0;
        bool started = false;
        bool failed = false;
        std::shared_ptr<DPConnection> connection;
    };

    void addChannel(bool viaProxy, const std::string& gatewayUrl);
    void startNextChannel();
    void checkAllFailed();
    Channel* channelOf(ASIO::IOStream* stream);
    // The channel among the connector's that is this one, or null (it may be gone after stop).
    Channel* knownChannel(const Channel* channel);
    // The try of stream is up (TLS and checks passed); false when it is none of ours.
    bool onConnectionReady(ASIO::IOStream* stream);
    // A try's stream dropped; channel names the try when known (a gateway try's stack is already
    // taken apart when its top reports, so the stream alone may not lead back to it).
    void onConnectionFailed(ASIO::IOStream* stream, const Channel* channel = nullptr);

    ASIO::EventLoop& m_loop;
    RefObj::Ptr<DPTransportStat> m_stat;
    DP::Net::Session* m_session;
    uint32_t m_type;
    Target m_target;
    std::list<std::unique_ptr<Channel>> m_channels;
    std::shared_ptr<DPConnection> m_winner;
    boost::asio::steady_timer m_timer;
};

} // namespace qv

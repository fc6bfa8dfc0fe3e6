#pragma once
// ASIO::BaseHTTPLoader: one HTTP/1.1 client request over a connection of its own (optionally
// through an HTTP proxy and TLS): sends the head and body, judges the response head, follows
// 301/302 redirects (at most maxRedirects, never from https to http), and collects the body in
// readBuffer or streams it to onBodyData. Interim 1xx heads (not 101) are skipped; a head past its
// bound, a malformed status line, length or chunk framing, and a bare CR in a head fail the load,
// so a partial body is never reported done. Besides the per-read time-out a head must be whole
// within its deadline, and a request may have an overall deadline. A load of a URL that another
// user chose follows an HTTPPeerPolicy. It is the protocol of its connection. Reference counted
// (starts at 1). Thread: its event loop; run() and close() may be called from any thread.
// NOTE: EventLoop.h uses post/dispatch without including them.
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>

#include "ASIO/EventLoop.h"
#include "ASIO/HTTPPeerPolicy.h"
#include "ASIO/IOStream.h"
#include "ASIO/Timer.h"
#include "Protocols/HTTP/ContentType.h"
#include "Protocols/HTTP/HeadReader.h"
#include "Protocols/HTTP/Response.h"
#include "Protocols/HTTP/URL.h"
#include "Protocols/IProtocol.h"
#include "RefObj.h"
#include "Utils/Buffer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace ASIO {

class ClientConnection;

class BaseHTTPLoader : public RefObj, public Protocols::IProtocol {
public:
    enum State : uint32_t {
        Idle = 0,
        Starting = 1,
        Sending = 2,
        WaitingHead = 3,
        ReceivingBody = 4,
        Failed = 101,
        Done = 102,
        Cancelled = 103,
    };
    enum ErrorKind : uint32_t { TransportError = 1, ProtocolError = 2 };
    enum Method : uint32_t {
        GET = 1,
        POST = 2,
        HEAD = 3,
        PUT = 4,
        DELETE = 5,
        CONNECT = 6,
        OPTIONS = 7,
        TRACE = 8,
        PATCH = 9
    };

    // The response head: status, reason and the fields the loader needs.
    class ResponseHdr : public Protocols::HTTP::Response {
    public:
        void onFirstLine(Utils::StrSlice line) override;
        void onHeader(Utils::StrSlice name, Utils::StrSlice value) override;
        virtual void reset();

        BaseHTTPLoader* listener = nullptr;
        std::string statusText;
        uint64_t contentLength = 0;
        bool hasContentLength = false;
        bool chunked = false;
        std::string location;
        std::string contentTypeText;
        Protocols::HTTP::ContentType contentType;
    };

    // Bodies collected in memory (streamBody false) are refused above this size.
    static constexpr uint64_t kMaxBufferedBody = 0x7FFF0000ull;
    // Response heads longer than this fail the load unless setMaxHeadSize says otherwise.
    static constexpr uint32_t kDefaultMaxHeadSize = 64 * 1024;
    // A response head must be whole this long after its first byte arrived.
    static constexpr uint32_t kDefaultHeadDeadlineMs = 30000;
    // At most this much is reserved from a Content-Length before the bytes arrive; a larger body
    // grows the buffer as it comes.
    static constexpr uint32_t kMaxReserveAhead = 8 * 1024 * 1024;

    BaseHTTPLoader(EventLoop& loop, uint32_t readChunk);
    ~BaseHTTPLoader() override;

    using Protocols::IProtocol::close;
    using Protocols::IProtocol::fail;
    using RefObj::release;

    // Throws "Malformed URL '%s'".
    void setURL(const std::string& text);
    // Throws without a URL or when not idle.
    void run();
    void close();
    // Unless the load has ended: onError, state Failed, then the close step.
    void fail(uint32_t kind, int32_t code, const std::string& text);
    // The process-wide proxy host and port (empty and 0: none), read under its shared lock.
    static std::pair<std::string, uint32_t> getProxy();

    // Settings of the next run.
    void setMethod(uint32_t m) { method = m; }
    void setBody(std::string text, std::string type = std::string())
    {
        body = std::move(text);
        contentType = std::move(type);
    }
    void setProxy(std::string host, uint32_t port)
    {
        proxyHost = std::move(host);
        proxyPort = port;
    }
    void setIOTimeout(uint32_t seconds) { ioTimeout = seconds; }
    // Null: no Connection header.
    void setConnectionHeader(const char* value) { connectionHeader = value; }
    void setStreamBody(bool on) { streamBody = on; }
    void setMaxRedirects(uint32_t n) { maxRedirects = n; }
    void setMaxHeadSize(uint32_t bytes) { m_headReader.setLimit(bytes); }
    // Body bytes a response may have (0: kMaxBufferedBody in memory, no bound when streamed): an
    // announced length past it fails at the head, a body that grows past it fails then.
    void setMaxBodySize(uint64_t bytes) { maxBodySize = bytes; }
    // The TLS layer's largest read of a secure URL (0: its default); see SSLTransport::setMaxInputSize.
    void setTLSInputSize(uint32_t bytes) { tlsInputSize = bytes; }
    // The request, redirects included, fails when it has not ended ms after run (0: no bound).
    void setDeadline(uint32_t ms) { m_deadlineMs = ms; }
    // A response head fails when it is not whole ms after its first byte (0: no bound).
    void setHeadDeadline(uint32_t ms) { m_headDeadlineMs = ms; }
    // The URL and every redirect target are checked against the policy before they are connected.
    void setPeerPolicy(HTTPPeerPolicy policy)
    {
        m_peerPolicy = std::move(policy);
        m_hasPeerPolicy = true;
    }

    uint32_t getState() const { return state; }
    // Failed, done or cancelled: nothing more happens until reset().
    bool isFinished() const { return state >= Failed; }
    uint32_t getMethod() const { return method; }
    uint32_t getIOTimeout() const { return ioTimeout; }
    // The body bound in force (setMaxBodySize, else the default of the body mode).
    uint64_t bodyLimit() const;
    const std::string& getBody() const { return body; }
    const Protocols::HTTP::URL* getURL() const { return url.get(); }
    const ResponseHdr* getResponseHeader() const { return responseHeader.get(); }
    const Utils::Buffer& getReadBuffer() const { return readBuffer; }

    virtual void buildRequest(std::string& out, int64_t bodyLength);
    virtual void finishHeaders(std::string& out);
    virtual ResponseHdr* newResponseHeader();
    virtual void watchResponseHeader();
    virtual void onStatusLine(Utils::StrSlice line, uint32_t status, Utils::StrSlice reason);
    virtual void onHeader(Utils::StrSlice name, Utils::StrSlice value);
    virtual bool acceptResponse();
    virtual void connect(Protocols::IProtocol* protocol);
    virtual void closeConnection(const std::shared_ptr<ClientConnection>& conn);
    // true: a new connection and request. false: the same connection; the ignored response's
    // body (its Content-Length or its chunks) is skipped and the request is sent again at the end
    // of the read. A body that lasts until the connection closes needs a new connection: false
    // then acts as true.
    virtual void restart(bool newConnection);
    virtual void sendRequest();
    virtual bool onResponseHead(const uint8_t* data, uint32_t size);
    virtual void reserveBody();
    virtual void onBodyData(uint32_t size);
    virtual void onStateChanged();
    virtual void onLoadFailed(const std::string& text);
    virtual void onError(uint32_t kind, int32_t code, const std::string& text);
    virtual bool followRedirect();
    // Told the old and new URL of a redirect before the new request starts.
    virtual void onRedirectURL(const Protocols::HTTP::URL& from, const Protocols::HTTP::URL& to);
    virtual bool isSuccess();
    virtual void reset();

    // Protocol side.
    void onConnected(IOStream* stream) override;
    bool onDataReceived(IOStream* stream, uint8_t*& data, uint32_t& size) override;
    void onIOError(IOStream* stream, uint32_t op, const Error& error) override;
    void onDisconnected(IOStream* stream) override;
    void release(IOStream* stream) override;
    bool onIOTimer(uint32_t readTicksLeft, uint32_t writeTicksLeft, uint32_t writeIdleTicks) override;

protected:
    // The read buffer grows by the constructor's readChunk.
    struct ChunkBuffer : Utils::Buffer {
        explicit ChunkBuffer(uint32_t step) { growStep = step ? step : 64; }
        uint32_t step() const noexcept { return growStep; }
    };

    void setState(uint32_t s);

    std::string proxyHost;
    uint32_t proxyPort = 0;
    uint32_t ioTimeout = 0;
    uint32_t tlsInputSize = 0;
    uint32_t method = GET;
    std::unique_ptr<Protocols::HTTP::URL> url;
    uint32_t state = Idle;
    std::string body;
    std::string contentType;
    const char* connectionHeader = "close";
    EventLoop& loop;
    std::shared_ptr<ClientConnection> connection;
    ChunkBuffer readBuffer;
    bool streamBody = false;
    std::unique_ptr<ResponseHdr> responseHeader;
    bool traceBodyReads = true;
    uint64_t maxBodySize = 0;

private:
    void startStep();
    void closeStep();
    // Takes the loader off the stream that carries it and gives back that stream's reference.
    void detachFromConnection();
    bool parseHead();
    // 1xx but 101: a head before the final one.
    static bool isInterim(uint32_t status);
    // The head was ignored: drops it and what is to be skipped after it; false when the load failed.
    bool dropIgnoredHead(uint32_t length, bool interim);
    bool decodeChunks(uint32_t n);
    // Reads the chunk-size line [p, lf); false for a malformed one.
    bool parseChunkSize(const uint8_t* p, const uint8_t* lf, uint64_t& size) const;
    void deliverPiece(uint32_t offset, uint32_t size);
    // The body is complete: state 102, the connection closed.
    void finish();
    // A body with neither length nor chunking ends with the connection: true when it did.
    bool endBodyAtClose();
    // The policy's scheme and origin rules for the URL about to be connected: false when the load failed.
    bool checkPeerURL();
    // Drops the skipped chunked body from the front of the buffer as far as it is in: false when
    // its framing is broken (the load failed).
    bool skipChunkedBody();
    void armDeadline();
    void armHeadDeadline();
    void stopDeadlines();
    void onDeadline(bool head);

    uint64_t skipBytes = 0;
    uint64_t bodyReceived = 0;
    uint64_t chunkRemaining = 0;
    uint32_t chunkHeaderPending = 0;
    // The CR LF after a chunk's data is still to come.
    bool chunkDataEndPending = false;
    // Redirects followed in a row before the load fails; reset() clears the count.
    uint32_t maxRedirects = 5;
    uint32_t redirectCount = 0;
    Protocols::HTTP::HeadReader m_headReader{kDefaultMaxHeadSize};
    // Where the skip of an ignored chunked body stands.
    enum ChunkSkip : uint8_t { NoSkip, SkipSize, SkipData, SkipDataEnd, SkipTrailer };
    ChunkSkip m_chunkSkip = NoSkip;
    uint64_t m_chunkSkipLeft = 0;
    uint32_t m_deadlineMs = 0;
    uint32_t m_headDeadlineMs = kDefaultHeadDeadlineMs;
    Timer::Ptr m_deadline;
    Timer::Ptr m_headDeadline;
    HTTPPeerPolicy m_peerPolicy;
    bool m_hasPeerPolicy = false;
    // The stream whose protocol the loader is (TLS transport or the connection).
    IOStream* m_holder = nullptr;
    // The reference the stream holds on the loader; its release(stream) gives it back.
    RefObj::Ptr<BaseHTTPLoader> m_streamRef;
};

} // namespace ASIO

/*
 * Loads one URL over HTTP/1.1 as a state machine driven by stream callbacks. run dispatches
 * startStep, which builds the protocol chain and connects; onConnected sends the request, and
 * onDataReceived takes the answer through one readBuffer, first the head, then the body. finish
 * and endBodyAtClose lead to Done, fail to Failed and closeStep to Cancelled. Hooks such as
 * onStateChanged, acceptResponse and onBodyData may close or restart the load, so the code reads
 * state again after calling them. While a stream, a timer or a queued step may still call the
 * loader, it holds a reference to it.
 */
#include "ASIO/BaseHTTPLoader.h"

#include "ASIO/ClientConnection.h"
#include "ASIO/HTTPPeerConnection.h"
#include "Exception.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "Protocols/HTTP/Cursor.h"
#include "Protocols/HTTP/Reference.h"
#include "Protocols/HTTP/SliceView.h"
#include "Protocols/HTTP/TextParts.h"
#include "Utils/Format.h"
#include "Utils/StrBuffer.h"
#include "ASIO/HTTPLoaderChain.h"
#include "SSL/SSLTransport.h"

#include <algorithm>
#include <cstring>
#include <shared_mutex>

namespace ASIO {

namespace {

// A URL in a log line: its host and its length (paths and queries carry links and signatures).
std::string shownURL(const Protocols::HTTP::URL& url)
{
    const std::string& text = url.getText();
    return Log::urlHost(text) + " " + Log::textSize(text);
}

// getProxy copies host and port under one shared lock, so that the two belong together.
std::shared_mutex g_proxyLock;
std::string g_proxyHost;
uint32_t g_proxyPort = 0;

using Protocols::HTTP::view;
namespace TP = Protocols::HTTP::TextParts;

// Unlike std::isdigit this does not depend on the locale and takes negative char values.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// HTTP/<digit>.<digit> SP <three digits> [SP reason], the reason without control characters but
// the tab.
bool isStatusLine(std::string_view line)
{
    // The size test comes first because it makes the fixed indexes up to 11 valid. "HTTP/1.1 200"
    // has exactly 12 characters and passes without a reason; "HTTP/1.1 2000" fails below, since
    // position 12 must be a space.
    if (line.size() < 12 || line.compare(0, 5, "HTTP/") != 0 || !isDigit(line[5]) || line[6] != '.' ||
        !isDigit(line[7]) || line[8] != ' ' || !isDigit(line[9]) || !isDigit(line[10]) || !isDigit(line[11]))
        return false;
    if (line.size() == 12) return true;
    if (line[12] != ' ') return false;
    for (char c : line.substr(13)) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters without this cast.
        auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t') || u == 0x7F) return false;
    }
    return true;
}

// A CR that is not followed by LF: RFC 9112 lets no line end there.
bool hasBareCR(const uint8_t* d, uint32_t n)
{
    // A CR in the last byte counts as bare too: parseHead passes exactly the bytes of the head, so
    // nothing that follows can complete it.
    for (uint32_t i = 0; i < n; ++i)
        if (d[i] == '\r' && (i + 1 >= n || d[i + 1] != '\n')) return true;
    return false;
}

// A line of a skipped chunked body (size line, data end, trailer) longer than this fails the load.
constexpr uint32_t kMaxSkippedLine = 4096;

} // namespace

// ---- response head ----

void BaseHTTPLoader::ResponseHdr::onFirstLine(Utils::StrSlice line)
{
    // The base class parses first, then the raw text is checked. A refused line throws before the
    // listener hears of it, and parseHead turns the throw into a failed load.
    Response::onFirstLine(line);
    std::string_view text = view(line);
    if (!isStatusLine(text))
        throwExceptionf("Bad status line [%.*s]", static_cast<int>(std::min<size_t>(text.size(), 64)), text.data());
    // reason is only a slice; this copy stays readable for later messages when the read buffer has
    // moved on.
    statusText.assign(view(reason));
    if (listener) listener->onStatusLine(line, status, reason);
}

void BaseHTTPLoader::ResponseHdr::onHeader(Utils::StrSlice name, Utils::StrSlice value)
{
    // Headers that decide where the body ends are checked strictly, since a wrong guess would take
    // body bytes for a head or the other way round. A throw here fails the load in parseHead.
    std::string_view n = view(name);
    std::string_view v = view(value);
    if (TP::equalsNoCase(n, "content-length")) {
        // Digits only, within 64 bits; a repeated header must repeat the value.
        const char* pos = v.data();
        uint64_t length = 0;
        // The whole value has to be consumed: "12" passes, while "12x" and "12, 12" leave
        // characters over and throw.
        if (!Utils::consumeDecimal64(pos, v.data() + v.size(), length) || pos != v.data() + v.size())
            throwExceptionf("Bad Content-Length [%.*s]", static_cast<int>(v.size()), v.data());
        // A second header with the same value is harmless; 10 followed by 20 throws, because the
        // end of the body would be ambiguous.
        if (hasContentLength && length != contentLength)
            throwExceptionf("Conflicting Content-Length values %llu and %llu",
                            static_cast<unsigned long long>(contentLength), static_cast<unsigned long long>(length));
        contentLength = length;
        hasContentLength = true;
    } else if (TP::equalsNoCase(n, "transfer-encoding")) {
        // decodeChunks undoes the chunked coding and nothing else, so "gzip, chunked" throws
        // instead of being delivered still compressed.
        if (!TP::equalsNoCase(v, "chunked"))
            throwExceptionf("Unsuported transfer encoding [%.*s]", static_cast<int>(v.size()), v.data());
        chunked = true;
    } else if (TP::equalsNoCase(n, "content-type")) {
        contentTypeText.assign(v);
        contentType = Protocols::HTTP::ContentType();
        // Parsed from the member copy and not from v, so any slices kept in contentType point at
        // text that outlives the read buffer.
        Protocols::HTTP::parseContentType(contentType, Utils::StrSlice(contentTypeText));
    } else if (TP::equalsNoCase(n, "location")) {
        location.assign(v);
    }
    // The listener gets a header only after the checks above have accepted it.
    if (listener) listener->onHeader(name, value);
}

// Makes the object ready for the next head, whether after an interim answer, an ignored one or a
// redirect. The listener is left in place, so a subclass that watches the headers goes on doing
// so.
void BaseHTTPLoader::ResponseHdr::reset()
{
    firstLine = true;
    status = 0;
    reason = Utils::StrSlice();
    statusText.clear();
    contentLength = 0;
    hasContentLength = false;
    chunked = false;
    location.clear();
    contentTypeText.clear();
    contentType = Protocols::HTTP::ContentType();
}

// ---- loader ----

bool BaseHTTPLoader::isInterim(uint32_t status)
{
    // 101 is final, as the connection changes protocol after it and no further HTTP head follows.
    // 100 and 103 are interim, 101 goes on to the status checks.
    return status >= 100 && status <= 199 && status != 101;
}

// The proxy is copied here once: a later change of the shared setting does not touch a loader that
// already exists.
BaseHTTPLoader::BaseHTTPLoader(EventLoop& l, uint32_t readChunk) : loop(l), readBuffer(readChunk)
{
    auto proxy = getProxy();
    proxyHost = proxy.first;
    proxyPort = proxy.second;
}

BaseHTTPLoader::~BaseHTTPLoader()
{
    stopDeadlines();
}

std::pair<std::string, uint32_t> BaseHTTPLoader::getProxy()
{
    std::shared_lock lock(g_proxyLock);
    return {g_proxyHost, g_proxyPort};
}

void BaseHTTPLoader::setURL(const std::string& text)
{
    url = std::make_unique<Protocols::HTTP::URL>(text);
}

void BaseHTTPLoader::run()
{
    if (!url) throwExceptionf("Can't run BaseHTTPLoader[%p] without a URL", static_cast<void*>(this));
    // Only an Idle loader can start. After a load has ended, reset brings it back to Idle.
    if (state != Idle) throwExceptionf("Can't run BaseHTTPLoader[%p] twice", static_cast<void*>(this));
    // Set before the step is dispatched, so that a second run throws at once and startStep can
    // tell whether a close came in between.
    state = Starting;
    // The captured reference keeps the loader alive until the step has run.
    RefObj::Ptr<BaseHTTPLoader> self(this);
    loop.dispatch([self] { self->startStep(); });
}

void BaseHTTPLoader::close()
{
    RefObj::Ptr<BaseHTTPLoader> self(this);
    loop.dispatch([self] { self->closeStep(); });
}

// The first outcome wins: once the load is finished, later calls return at once. onError runs
// before Failed is set, so it still sees the state in which the load broke. closeStep then leaves
// Failed as it is and only closes the connection.
void BaseHTTPLoader::fail(uint32_t kind, int32_t code, const std::string& text)
{
    if (isFinished()) return;
    onError(kind, code, text);
    setState(Failed);
    closeStep();
}

// The order of the state values matters: Failed and the values above it stop the deadlines.
// onStateChanged may close the loader, so code that wants to go on must test state after this
// returns.
void BaseHTTPLoader::setState(uint32_t s)
{
    state = s;
    if (s >= Failed) stopDeadlines();
    onStateChanged();
}

// Zero in maxBodySize means no limit of its own. A streamed body is then unbounded, while a
// buffered one is still held to kMaxBufferedBody, which also caps a larger maxBodySize.
uint64_t BaseHTTPLoader::bodyLimit() const
{
    if (streamBody) return maxBodySize ? maxBodySize : UINT64_MAX;
    return maxBodySize ? std::min(maxBodySize, kMaxBufferedBody) : kMaxBufferedBody;
}

// Does nothing while the timer runs. A redirect comes through startStep again, so the limit covers
// the whole load with its redirects and not each request. Zero milliseconds turns it off.
void BaseHTTPLoader::armDeadline()
{
    if (!m_deadlineMs || (m_deadline && m_deadline->isActive())) return;
    if (!m_deadline) m_deadline = makeRef<Timer>(loop.ioContext());
    RefObj::Ptr<BaseHTTPLoader> self(this);
    m_deadline->start(m_deadlineMs, [self] { self->onDeadline(false); });
}

// Called for each read that finds a head unfinished, but a running timer is left alone. The time
// thus counts from the first bytes of the head, and a slow trickle of further bytes does not renew
// it.
void BaseHTTPLoader::armHeadDeadline()
{
    if (!m_headDeadlineMs || (m_headDeadline && m_headDeadline->isActive())) return;
    if (!m_headDeadline) m_headDeadline = makeRef<Timer>(loop.ioContext());
    RefObj::Ptr<BaseHTTPLoader> self(this);
    m_headDeadline->start(m_headDeadlineMs, [self] { self->onDeadline(true); });
}

void BaseHTTPLoader::stopDeadlines()
{
    // The armed timers hold the loader: stopping them drops those references.
    if (m_deadline) m_deadline->stop();
    if (m_headDeadline) m_headDeadline->stop();
}

void BaseHTTPLoader::onDeadline(bool head)
{
    // A deadline that comes after the end of the load changes nothing.
    if (isFinished()) return;
    // fail stops the timers, which drops the references they hold; this one keeps the loader alive
    // until the return.
    RefObj::Ptr<BaseHTTPLoader> keep(this);
    const uint32_t ms = head ? m_headDeadlineMs : m_deadlineMs;
    LOG_FLT("BaseHTTPLoader[%p] %s deadline of %u ms passed in state %u", static_cast<void*>(this),
            head ? "head" : "request", ms, state);
    fail(TransportError, Error::kIOTimeout,
         Utils::format(head ? "Response head not complete within %u ms" : "Request not complete within %u ms", ms));
}

// Runs in each startStep, so the target of a redirect is checked like the first URL. Without a
// peer policy everything passes. On false the load has already failed, and the caller only has to
// return.
bool BaseHTTPLoader::checkPeerURL()
{
    if (!m_hasPeerPolicy) return true;
    if (!m_peerPolicy.allowsScheme(*url)) {
        fail(ProtocolError, 0,
             Utils::format("URL scheme [%.*s] refused", static_cast<int>(std::min<int32_t>(url->scheme.len, 16)),
                           url->scheme.ptr));
        return false;
    }
    if (m_peerPolicy.allowsOrigin(*url)) return true;
    fail(ProtocolError, 0, "Origin of [" + Log::urlHost(url->getText()) + "] refused");
    return false;
}

void BaseHTTPLoader::startStep()
{
    if (state != Starting) return; // closed or reset before the posted start ran
    LOG_EVT("BaseHTTPLoader[%p] - load URL: %s [proxy: %s:%u]", static_cast<void*>(this), shownURL(*url).c_str(),
            proxyHost.c_str(), proxyPort);
    // Created once for a run and kept across redirects, so watchResponseHeader is called once too.
    // reset drops it.
    if (!responseHeader) {
        responseHeader.reset(newResponseHeader());
        watchResponseHeader();
    }
    armDeadline();
    if (!checkPeerURL()) return;
    try {
        // This step runs from the event loop, where no caller could handle an exception, so it
        // becomes a failed load instead.
        connect(this);
    } catch (const std::exception& e) {
        fail(TransportError, Error::kGeneric, e.what());
        return;
    }
    // run sets Starting without telling anyone, so it is reported here, unless connecting has
    // already moved the state on.
    if (state == Starting) onStateChanged();
}

void BaseHTTPLoader::connect(Protocols::IProtocol* protocol)
{
    const bool useProxy = !proxyHost.empty() && proxyPort != 0;
    HTTPLoaderChain chain = buildHTTPLoaderChain(loop, protocol, *url, useProxy);
    if (chain.tls && tlsInputSize) chain.tls->setMaxInputSize(tlsInputSize);
    m_holder = chain.holder;
    // A peer-chosen URL on a host that is not the service's own reaches public addresses only.
    const bool checkAddresses = m_hasPeerPolicy && !useProxy && !m_peerPolicy.isTrusted(*url);
    // Through a proxy the socket's address is the proxy's and not that of the URL's host, so the
    // plain connection is used there.
    std::shared_ptr<ClientConnection> conn =
        checkAddresses ? std::make_shared<HTTPPeerConnection>(loop, chain.lowest, "HTTPPeerConnection")
                       : std::make_shared<ClientConnection>(loop, chain.lowest, "ClientConnection");
    // The stream releases its protocol once; that reference is the loader's.
    m_streamRef.reset(this);
    // With no layer in between, the connection itself holds the protocol pointer that
    // detachFromConnection clears.
    if (!m_holder) m_holder = conn.get();
    connection = conn;
    conn->setNoDelay(true);
    if (ioTimeout) conn->setIOTimeOut(ioTimeout, 4);
    if (useProxy)
        conn->connect(proxyHost, static_cast<uint16_t>(proxyPort), 0);
    else
        conn->connect(url->connectHost(), static_cast<uint16_t>(url->getPort()), 0);
}

void BaseHTTPLoader::closeConnection(const std::shared_ptr<ClientConnection>& conn)
{
    if (conn) conn->close();
}

// After this the old chain can no longer call the loader, which lets the same object go on with a
// new connection. A caller that uses the loader afterwards must hold a reference of its own, as
// restart and reset do.
void BaseHTTPLoader::detachFromConnection()
{
    if (m_holder) m_holder->setProtocol(nullptr);
    m_holder = nullptr;
    m_stream = nullptr;
    m_streamRef = nullptr; // last: it may hold the last reference
}

// Also reached through fail and after a load has ended: the final state then stays, and only a
// connection still held is closed.
void BaseHTTPLoader::closeStep()
{
    if (!isFinished()) setState(Cancelled);
    if (connection) {
        LOG_WRN("Close HTTP loader %p with active connection", static_cast<void*>(this));
        // Moved out before closing: the close may call back into onDisconnected, which must not
        // find the same pointer again.
        auto conn = std::move(connection);
        closeConnection(conn);
    }
}

// With true the connection is dropped and the load begins again at startStep, using whatever url
// holds now. With false the connection stays: the body of the refused answer is skipped, and
// onDataReceived sends the request again at the end of the current read.
void BaseHTTPLoader::restart(bool newConnection)
{
    if (newConnection) {
        setState(Starting);
        // Everything counted or half parsed on the old connection is cleared, or its leftovers
        // would be taken for part of the new answer.
        responseHeader->reset();
        readBuffer.resize(0);
        m_headReader.reset();
        chunkRemaining = 0;
        chunkHeaderPending = 0;
        chunkDataEndPending = false;
        bodyReceived = 0;
        skipBytes = 0;
        m_chunkSkip = NoSkip;
        if (m_headDeadline) m_headDeadline->stop();
        RefObj::Ptr<BaseHTTPLoader> self(this);
        // Posted and not called directly, because a redirect gets here from inside the old
        // connection's data callback, which has to return first. The reference also keeps the
        // loader alive through the detach below.
        loop.post([self] { self->startStep(); });
        if (connection) {
            auto conn = std::move(connection);
            // Detaching comes before closing; otherwise the old stream's onDisconnected could
            // reach the loader and fail the new attempt.
            detachFromConnection();
            closeConnection(conn);
        }
    } else {
        const ResponseHdr& h = *responseHeader;
        // These answers carry no body whatever their headers say, so waiting to skip one would
        // swallow the next head.
        const bool bodyless = method == HEAD || h.status == 204 || h.status == 304 || isInterim(h.status);
        // Chunked framing wins when a Content-Length is present too.
        if (h.chunked && !bodyless) {
            m_chunkSkip = SkipSize;
        } else if (h.hasContentLength && !bodyless) {
            // dropIgnoredHead takes off what has already arrived, and onDataReceived the rest as
            // it comes.
            skipBytes = h.contentLength;
        } else if (!bodyless) {
            // Its body ends only with the connection: nothing can follow on it.
            restart(true);
            return;
        }
        setState(Sending);
        // h refers to this header, so its framing fields have to be read before they are cleared.
        responseHeader->reset();
    }
}

// Prepares the object for another run. URL, method, body and content type are cleared and have to
// be set again, while the limits, the time-outs and the proxy stay.
void BaseHTTPLoader::reset()
{
    method = GET;
    // Assigned directly, so onStateChanged is not called. A start step still queued finds Idle
    // instead of Starting and returns.
    state = Idle;
    skipBytes = 0;
    bodyReceived = 0;
    chunkRemaining = 0;
    chunkHeaderPending = 0;
    chunkDataEndPending = false;
    redirectCount = 0;
    m_chunkSkip = NoSkip;
    RefObj::Ptr<BaseHTTPLoader> keep(this); // a detach may give back the last reference
    stopDeadlines();
    if (connection) {
        LOG_WRN("Reset HTTP loader %p with active connection", static_cast<void*>(this));
        auto conn = std::move(connection);
        detachFromConnection();
        closeConnection(conn);
    } else if (m_holder || m_streamRef) {
        // A finished load may still be the protocol of its closing stream, which holds a
        // reference to it: leave that stream now, or the next run's stream takes a second one.
        detachFromConnection();
    }
    body.clear();
    contentType.clear();
    readBuffer.resize(0);
    m_headReader.reset();
    url.reset();
    responseHeader.reset();
}

// ---- request ----

void BaseHTTPLoader::buildRequest(std::string& out, int64_t bodyLength)
{
    // Writes the request line and headers but not the blank line that ends them, so more headers
    // can be appended before finishHeaders.
    std::string line;
    // A plain HTTP request through a proxy has to carry the full URL, since the proxy learns from
    // it where to connect. For a secure URL or a direct connection the URL writes its usual
    // request line.
    if (url->isSecure() || (proxyHost.empty() && proxyPort == 0)) {
        url->requestLine(method, line);
    } else {
        Protocols::HTTP::methodName(method, line);
        line.append(url->getText()).append(" HTTP/1.1\r\n");
    }
    out.append(line);
    url->hostHeader(out);
    out.append("Pragma: no-cache\r\nCache-Control: no-cache\r\nUser-Agent: Vexa HTTP loader\r\n");
    // A negative length leaves out both body headers. Zero does so too, except for POST, PUT and
    // PATCH, which state "Content-Length: 0".
    if (bodyLength < 0 || (bodyLength == 0 && method != POST && method != PUT && method != PATCH)) return;
    if (contentType.empty())
        Utils::appendFormat(out, "Content-Length: %lld\r\n", static_cast<long long>(bodyLength));
    else
        Utils::appendFormat(out, "Content-Type: %s\r\nContent-Length: %lld\r\n", contentType.c_str(),
                            static_cast<long long>(bodyLength));
}

// The blank line ends the head, so additional headers must be in out before this call. The body
// follows directly and has to match the length given to buildRequest, as it does in sendRequest.
void BaseHTTPLoader::finishHeaders(std::string& out)
{
    if (connectionHeader) Utils::appendFormat(out, "Connection: %s\r\n", connectionHeader);
    out.append("\r\n");
    out.append(body);
}

void BaseHTTPLoader::sendRequest()
{
    auto* req = new Utils::StrBuffer();
    buildRequest(req->text, static_cast<int64_t>(body.size()));
    finishHeaders(req->text);
    if (Log::enabled(Log::IO2)) {
        // Secrets and the body stay out of the log: masked values, the body's length only.
        size_t headSize = req->text.size() >= body.size() ? req->text.size() - body.size() : req->text.size();
        std::string shown = Protocols::HTTP::maskedHead(std::string_view(req->text).substr(0, headSize));
        if (!body.empty()) Utils::appendFormat(shown, "[body: %zu bytes]", body.size());
        LOG_IO2("BaseHTTPLoader [%p] send request:\n%s", static_cast<void*>(this), shown.c_str());
    }
    // onDisconnected clears the stream. An unsent request is released here; otherwise the buffer
    // is handed to sendBuffer.
    if (!m_stream) {
        req->release();
        return;
    }
    m_stream->sendBuffer(req);
}

// ---- response ----

BaseHTTPLoader::ResponseHdr* BaseHTTPLoader::newResponseHeader()
{
    return new ResponseHdr();
}

// From here on come the defaults of the hooks: nothing is watched, responses are accepted and
// redirects followed.
void BaseHTTPLoader::watchResponseHeader() {}
void BaseHTTPLoader::onStatusLine(Utils::StrSlice, uint32_t, Utils::StrSlice) {}
void BaseHTTPLoader::onHeader(Utils::StrSlice, Utils::StrSlice) {}
// Asked only when the header has a listener. False means that this head is not the answer: the
// loader waits for the next one, unless the hook has itself restarted or ended the load.
bool BaseHTTPLoader::acceptResponse()
{
    return true;
}
void BaseHTTPLoader::onBodyData(uint32_t) {}
// False turns a 301 or 302 into an error.
bool BaseHTTPLoader::followRedirect()
{
    return true;
}
// Told of the old and the new URL before the loader switches to the new one.
void BaseHTTPLoader::onRedirectURL(const Protocols::HTTP::URL&, const Protocols::HTTP::URL&) {}

void BaseHTTPLoader::onStateChanged()
{
    LOG_INF("BaseHTTPLoader[%p] state changed to %u", static_cast<void*>(this), state);
}

void BaseHTTPLoader::onLoadFailed(const std::string& text)
{
    LOG_FLT("BaseHTTPLoader[%p] can't load URL [%s]: %s", static_cast<void*>(this), url ? shownURL(*url).c_str() : "",
            text.c_str());
}

// The default drops the kind and the code and passes on the text alone.
void BaseHTTPLoader::onError(uint32_t, int32_t, const std::string& text)
{
    onLoadFailed(text);
}

// Can be asked at any time: without a header object, or with status 0 before a head has come, the
// answer is false.
bool BaseHTTPLoader::isSuccess()
{
    return responseHeader && responseHeader->status >= 200 && responseHeader->status <= 299;
}

void BaseHTTPLoader::reserveBody()
{
    // A streamed body is consumed piece by piece: its memory stays at one read chunk.
    // The head alone never reserves past the body bound, nor more than kMaxReserveAhead.
    if (streamBody || !responseHeader->hasContentLength) return;
    uint64_t n = responseHeader->contentLength;
    // An announced length beyond the bound reserves nothing.
    if (n > bodyLimit()) return;
    n = std::min<uint64_t>(n, kMaxReserveAhead);
    // Reserving can move the buffer, so pointers and slices into the head must not be used after
    // this.
    if (n > readBuffer.getCapacity()) readBuffer.reserve(static_cast<uint32_t>(n));
}

// Decides what a complete head means. True goes on to the body, or to the end if there is none.
// False means the head was ignored or the load restarted or ended, which parseHead tells apart by
// the state. A throw fails the load with the HTTP status as its code.
bool BaseHTTPLoader::onResponseHead(const uint8_t* data, uint32_t size)
{
    ResponseHdr& h = *responseHeader;
    h.parse(reinterpret_cast<const char*>(data), size);
    LOG_DBG("BaseHTTPLoader[%p] received HTTP response %u [%s]", static_cast<void*>(this), h.status,
            h.statusText.c_str());
    if (isInterim(h.status)) {
        // An interim head (100 Continue, 103 Early Hints): the final one follows.
        LOG_DBG("BaseHTTPLoader[%p] interim response %u skipped", static_cast<void*>(this), h.status);
        return false;
    }
    if (h.listener && !acceptResponse()) return false;
    // Other 3xx codes are not followed and go on to the isSuccess test.
    if (h.status == 301 || h.status == 302) {
        if (!followRedirect()) throwExceptionf("Bad HTTP response status %u [%s]", h.status, h.statusText.c_str());
        // With maxRedirects at 5 the sixth redirect raises the count to 6 and throws, and the
        // message says 5. The count runs over the whole load; only reset clears it.
        if (++redirectCount > maxRedirects) throwExceptionf("Too many redirects (%u)", redirectCount - 1);
        std::string_view loc = h.location;
        size_t hash = loc.find('#');
        // A fragment is not part of what is requested: "/a#b" becomes "/a". A Location that begins
        // with '#' is kept whole.
        if (hash != std::string_view::npos && hash > 0) loc = loc.substr(0, hash);
        if (loc.empty()) throwExceptionf("Redirect %u without Location", h.status);
        // Location may be relative, so it is resolved against the current URL. loc points into the
        // response header, so this has to happen before restart clears that header.
        auto target = std::make_unique<Protocols::HTTP::URL>(Protocols::HTTP::resolveReference(*url, loc));
        // A secure load never falls back to plain HTTP; a step from plain to secure is allowed.
        if (url->isSecure() && !target->isSecure())
            throwExceptionf("Redirect from [%s] to insecure [%s] refused", Log::urlHost(url->getText()).c_str(),
                            Log::urlHost(target->getText()).c_str());
        onRedirectURL(*url, *target);
        // The next request is a GET without a body whatever the first method was, so posted data
        // is not sent to the redirect's target.
        method = GET;
        body.clear();
        contentType.clear();
        LOG_INF("BaseHTTPLoader[%p] redirected to: %s", static_cast<void*>(this), shownURL(*target).c_str());
        url = std::move(target);
        // url must already be the target here, because the queued startStep checks it and connects
        // to it.
        restart(true);
        return false;
    }
    if (!isSuccess()) throwExceptionf("Bad HTTP response status %u [%s]", h.status, h.statusText.c_str());
    // Refuses the body on its announced length, before any of it is collected. Bodies without one
    // are checked as they grow, in decodeChunks and onDataReceived.
    if (h.hasContentLength && h.contentLength > bodyLimit())
        throwExceptionf("Response body too large (%llu bytes)", static_cast<unsigned long long>(h.contentLength));
    if (h.status == 204 || (h.hasContentLength && h.contentLength == 0)) return true;
    reserveBody();
    if (!h.hasContentLength && !h.chunked)
        LOG_WRN("Content length not found in response, and transfer encoding not chunked");
    return true;
}

// Done is set before the connection closes, so the onDisconnected that follows finds the load
// finished and reports no error.
void BaseHTTPLoader::finish()
{
    setState(Done);
    if (connection) {
        auto conn = std::move(connection);
        closeConnection(conn);
    }
}

// The end of the connection is a success only when neither a length nor chunking said where the
// body ends. With either of them a body still being received was cut short, and the callers go on
// to fail.
bool BaseHTTPLoader::endBodyAtClose()
{
    if (state != ReceivingBody || !responseHeader || responseHeader->hasContentLength || responseHeader->chunked)
        return false;
    LOG_EVT("BaseHTTPLoader[%p] load finished (%llu bytes by close connection)", static_cast<void*>(this),
            static_cast<unsigned long long>(bodyReceived));
    setState(Done);
    return true;
}

// Removes an ignored head and as much of its body as is already in the buffer. False means that
// skipping has failed the load.
bool BaseHTTPLoader::dropIgnoredHead(uint32_t length, bool interim)
{
    readBuffer.lshift(length);
    m_headReader.reset();
    if (skipBytes) {
        // With 1000 bytes to skip and 300 in the buffer, 700 are left for the following reads.
        uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(skipBytes, readBuffer.size()));
        readBuffer.lshift(n);
        skipBytes -= n;
    }
    if (!skipChunkedBody()) return false;
    // After an interim head the final one may have come in the same read, so bytes left over are
    // expected there.
    if (readBuffer.size() && !interim)
        LOG_PNC("Remain %u bytes in read buffer after ignored header", readBuffer.size());
    responseHeader->reset();
    return true;
}

// Walks through the chunks: SkipSize, SkipData, SkipDataEnd and back to SkipSize, until a size of
// 0 leads through SkipTrailer to NoSkip. m_chunkSkip and m_chunkSkipLeft keep the place between
// reads. True only means that nothing was wrong; whether the body is over must be read from
// m_chunkSkip.
bool BaseHTTPLoader::skipChunkedBody()
{
    while (m_chunkSkip != NoSkip && readBuffer.size()) {
        if (m_chunkSkip == SkipData) {
            uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(m_chunkSkipLeft, readBuffer.size()));
            readBuffer.lshift(n);
            m_chunkSkipLeft -= n;
            if (m_chunkSkipLeft == 0) m_chunkSkip = SkipDataEnd;
            continue;
        }
        const uint8_t* d = readBuffer.data();
        const auto* lf = static_cast<const uint8_t*>(std::memchr(d, '\n', readBuffer.size()));
        if (!lf) {
            // An unfinished line stays in the buffer until its LF arrives; the bound keeps a line
            // that never ends from filling memory.
            if (readBuffer.size() <= kMaxSkippedLine) return true;
            fail(ProtocolError, 0, "Too large chunk line in a skipped body");
            return false;
        }
        const uint32_t lineLen = static_cast<uint32_t>(lf + 1 - d);
        // lineLen includes the LF, so a blank line is 1 byte long, or 2 with its CR.
        const bool blank = lineLen == 1 || (lineLen == 2 && d[0] == '\r');
        if (m_chunkSkip == SkipSize) {
            uint64_t size = 0;
            if (!parseChunkSize(d, lf, size)) {
                fail(ProtocolError, 0, "Bad chunk size line in a skipped body");
                return false;
            }
            m_chunkSkipLeft = size;
            // The chunk of size 0 is the last one and has no data, only an optional trailer.
            m_chunkSkip = size ? SkipData : SkipTrailer;
        } else if (m_chunkSkip == SkipDataEnd) {
            if (!blank) {
                fail(ProtocolError, 0, "Chunk data not followed by a line end in a skipped body");
                return false;
            }
            m_chunkSkip = SkipSize;
        } else if (blank) {
            m_chunkSkip = NoSkip; // the blank line after the trailer ends the body
        }
        // Takes off the line just handled. Trailer fields go the same way, unread, until the blank
        // line; bytes after it belong to the next head and stay.
        readBuffer.lshift(lineLen);
    }
    return true;
}

// Returns false when reading stops (the head was refused, the load ended or restarted).
bool BaseHTTPLoader::parseHead()
{
    const uint8_t* d = readBuffer.data();
    uint32_t used = readBuffer.size();
    // Zero means that the end of the head has not arrived yet. True is then returned to read on,
    // as long as the limit is not passed.
    uint32_t len = m_headReader.find(d, used);
    if (len == 0) {
        if (!m_headReader.exceeded(used)) return true;
        fail(ProtocolError, 0, Utils::format("Response head too large (over %u bytes)", m_headReader.limit()));
        return false;
    }
    // The head is complete, so its own deadline ends here, while the one for the whole request
    // runs on.
    if (m_headDeadline) m_headDeadline->stop();
    if (hasBareCR(d, len)) {
        fail(ProtocolError, 0, "Bare CR in response head");
        return false;
    }
    if (Log::enabled(Log::DG2)) {
        std::string shown = Protocols::HTTP::maskedHead(std::string_view(reinterpret_cast<const char*>(d), len));
        LOG_DG2("BaseHTTPLoader[%p] HTTP response header received (%u bytes):\n%s", static_cast<void*>(this), len,
                shown.c_str());
    }
    bool accepted;
    // Exceptions from parsing and from the hooks end here as a failed load and do not reach the
    // stream that called.
    try {
        accepted = onResponseHead(d, len);
    } catch (const std::exception& e) {
        const char* text = e.what();
        fail(ProtocolError, static_cast<int32_t>(responseHeader->status), text && *text ? text : "UNKNOWN");
        return false;
    } catch (...) {
        fail(ProtocolError, static_cast<int32_t>(responseHeader->status), "UNKNOWN");
        return false;
    }
    // With the state still WaitingHead or Sending the head was only ignored and the connection
    // goes on. Other states fall through to the next test.
    if (!accepted && (state == WaitingHead || state == Sending)) {
        // Ignored; after restart(false) (state Sending) the request goes again at the end of this read.
        return dropIgnoredHead(len, isInterim(responseHeader->status));
    }
    if (state != WaitingHead) return false; // redirected (restarted) or ended meanwhile
    ResponseHdr& h = *responseHeader;
    LOG_EVT("BaseHTTPLoader[%p] response received (content length: %llu, is chunked: %s)", static_cast<void*>(this),
            static_cast<unsigned long long>(h.contentLength), h.chunked ? "YES" : "NO");
    readBuffer.lshift(len);
    m_headReader.reset();
    // A HEAD answer may announce a length but has no body, so the load ends here. Bytes that came
    // after the head are dropped.
    if (h.status == 204 || (h.hasContentLength && h.contentLength == 0) || method == HEAD) {
        readBuffer.resize(0);
        finish();
        return false;
    }
    bodyReceived = 0;
    chunkRemaining = 0;
    chunkHeaderPending = 0;
    chunkDataEndPending = false;
    setState(ReceivingBody);
    // The hook called by setState may have closed the load, so the state is read again.
    return state == ReceivingBody;
}

void BaseHTTPLoader::deliverPiece(uint32_t offset, uint32_t size)
{
    // Without streaming the bytes just stay in readBuffer, which collects the body.
    if (!streamBody || size == 0) return;
    // The piece goes to the subclass at the start of the buffer; bytes it left before are dropped.
    if (offset) readBuffer.lshift(offset);
    onBodyData(size);
}

// Reads the line from p up to its LF, which is not part of it. "1A;x=1" gives 26; an empty line
// has no digits and fails, and so does "1G", as only blanks or ';' may follow the number.
bool BaseHTTPLoader::parseChunkSize(const uint8_t* p, const uint8_t* lf, uint64_t& size) const
{
    const char* pos = reinterpret_cast<const char*>(p);
    const char* end = reinterpret_cast<const char*>(lf);
    if (end > pos && end[-1] == '\r') --end;
    const char* digits = pos;
    if (!Utils::consumeHex64(pos, end, size) || pos == digits) return false;
    // What may follow the size: blanks and a chunk extension after ';' (ignored).
    while (pos < end && (*pos == ' ' || *pos == '\t')) ++pos;
    return pos == end || *pos == ';';
}

// n: bytes just received, the last n of the buffer. Returns true when reading stops: the body is
// complete or its framing is broken (the load failed).
bool BaseHTTPLoader::decodeChunks(uint32_t n)
{
    // Removes k bytes at `at` by moving the rest of the buffer down.
    auto cut = [this](uint8_t* at, uint32_t k) {
        uint8_t* end = readBuffer.data() + readBuffer.size();
        // The two ranges overlap, hence memmove.
        std::memmove(at, at + k, static_cast<size_t>(end - (at + k)));
        readBuffer.resize(readBuffer.size() - k);
    };
    const int32_t status = static_cast<int32_t>(responseHeader->status);
    // n counts the bytes at the end of the buffer that are not decoded yet; what lies before them
    // is body. Framing is cut out in place. For "5\r\nhello\r\n" n starts at 10, the size line
    // takes 3, the data 5 and the line end 2, which leaves "hello".
    while (n) {
        if (chunkRemaining) {
            // The chunk goes on in a later read: all n bytes are data, and chunkRemaining
            // remembers how much is missing.
            if (n < chunkRemaining) {
                bodyReceived += n;
                chunkRemaining -= n;
                deliverPiece(readBuffer.size() - n, n);
                return false;
            }
            // chunkRemaining is at most n here, so it fits in 32 bits.
            uint32_t take = static_cast<uint32_t>(chunkRemaining);
            bodyReceived += take;
            chunkRemaining = 0;
            chunkDataEndPending = true;
            // A streaming subclass may take bytes off the front. Positions are therefore counted
            // from the end of the buffer, where the undecoded bytes stay in place.
            deliverPiece(readBuffer.size() - n, take);
            n -= take;
            continue;
        }
        // Adds back the part of a line that earlier reads left in the buffer. If "1" came first
        // and "0\r\n" now, 1 + 3 gives 4 bytes and the size reads as 16. The pending count is
        // zeroed once its line is done, or those bytes would be counted twice.
        n += chunkHeaderPending;
        if (n > readBuffer.size()) n = readBuffer.size();
        uint8_t* end = readBuffer.data() + readBuffer.size();
        uint8_t* start = end - n;
        if (chunkDataEndPending) {
            // A chunk's data ends with CR LF (a bare LF is taken too).
            uint32_t eol = start[0] == '\n' ? 1 : (start[0] == '\r' && n >= 2 && start[1] == '\n') ? 2 : 0;
            // A single CR at the end decides nothing yet: it is kept as pending until the next
            // byte shows whether an LF follows.
            if (eol == 0 && start[0] == '\r' && n < 2) {
                chunkHeaderPending = n;
                return false;
            }
            if (eol == 0) {
                fail(ProtocolError, status, "Chunk data not followed by a line end");
                return true;
            }
            cut(start, eol);
            n -= eol;
            chunkHeaderPending = 0;
            chunkDataEndPending = false;
            continue;
        }
        uint8_t* lf = static_cast<uint8_t*>(std::memchr(start, '\n', n));
        if (!lf) {
            chunkHeaderPending = n;
            if (n > 256) throwExceptionf("Too large chunk header %u bytes", n);
            return false;
        }
        uint64_t size = 0;
        if (!parseChunkSize(start, lf, size)) {
            // The message shows at most 32 characters of the line, without its CR.
            ptrdiff_t shown = std::min<ptrdiff_t>(lf - start - (lf > start && lf[-1] == '\r' ? 1 : 0), 32);
            fail(ProtocolError, status,
                 Utils::format("Bad chunk size line [%.*s]", static_cast<int>(shown),
                               reinterpret_cast<const char*>(start)));
            return true;
        }
        chunkHeaderPending = 0;
        // The load ends at the last chunk's size line. A trailer is not read: the remaining n
        // bytes are dropped, so the buffer ends with the body.
        if (size == 0) {
            LOG_EVT("BaseHTTPLoader[%p] load finished (%llu bytes)", static_cast<void*>(this),
                    static_cast<unsigned long long>(bodyReceived));
            readBuffer.resize(readBuffer.size() - n);
            finish();
            return true;
        }
        LOG_DG2("HTTPLoader[%p] new chunk started %llu bytes", static_cast<void*>(this),
                static_cast<unsigned long long>(size));
        // Written as a subtraction because bodyReceived + size could wrap for a huge size. It does
        // not go below zero, as each earlier chunk has passed the same test.
        if (size > bodyLimit() - bodyReceived) {
            fail(ProtocolError, status, "Response body too large");
            return true;
        }
        chunkRemaining = size;
        uint32_t lineLen = static_cast<uint32_t>(lf + 1 - start);
        cut(start, lineLen);
        n -= lineLen;
    }
    return false;
}

void BaseHTTPLoader::onConnected(IOStream* stream)
{
    Protocols::IProtocol::onConnected(stream);
    stream->readMode = IOStream::ReadSome;
    setState(Sending);
    // onStateChanged may have closed the loader; nothing is sent then.
    if (state != Sending) return;
    sendRequest();
    readBuffer.ensureCapacity(readBuffer.step());
    if (state != Sending) return;
    // The stream writes straight into readBuffer, so room is made before the read starts, and the
    // buffer must not be reallocated while one is under way.
    stream->requestData(readBuffer.data(), readBuffer.getCapacity());
    if (state == Sending) setState(WaitingHead);
}

bool BaseHTTPLoader::onDataReceived(IOStream*, uint8_t*& data, uint32_t& size)
{
    if (state == ReceivingBody) {
        if (traceBodyReads) LOG_DG2("BaseHTTPLoader[%p] received %u bytes", static_cast<void*>(this), size);
    } else {
        LOG_DBG("BaseHTTPLoader[%p] received %u bytes", static_cast<void*>(this), size);
    }
    if (isFinished()) return false;
    // The hooks and failures below can drop the other references to the loader.
    RefObj::Ptr<BaseHTTPLoader> keep(this);
    // The bytes already lie behind the old end of the buffer, where the previous request for data
    // pointed; this only takes them in.
    readBuffer.resize(readBuffer.size() + size);
    // Counts the bytes at the end of the buffer that the body count does not include yet: all that
    // follows the head at first, then what each read brings.
    uint32_t fresh = size;
    bool progress = true;
    // One read may hold the rest of a skipped body, interim heads, the final head and the start of
    // its body. A pass sets progress only when another one has something new to look at.
    while (readBuffer.size() && progress && !isFinished()) {
        progress = false;
        if (skipBytes) {
            if (readBuffer.size() <= skipBytes) {
                LOG_DBG("BaseHTTPLoader[%p] skip %u bytes", static_cast<void*>(this), readBuffer.size());
                skipBytes -= readBuffer.size();
                readBuffer.resize(0);
                break;
            }
            readBuffer.lshift(static_cast<uint32_t>(skipBytes));
            // The skipped bytes may include new ones, so fresh can be no more than what is left.
            fresh = std::min(fresh, readBuffer.size());
            skipBytes = 0;
        }
        if (m_chunkSkip != NoSkip) {
            if (!skipChunkedBody()) return false;
            if (m_chunkSkip != NoSkip) break; // the rest of the skipped body is still to come
            fresh = std::min(fresh, readBuffer.size());
            if (!readBuffer.size()) break;
        }
        if (state == WaitingHead) {
            armHeadDeadline();
            uint32_t before = readBuffer.size();
            if (!parseHead()) return false;
            if (state == ReceivingBody) {
                fresh = readBuffer.size();
                progress = true;
            } else if (readBuffer.size() != before) {
                progress = true; // an ignored head: the next one may follow
            }
            continue;
        }
        // After restart(false) the state is Sending, and the request has to go out again before
        // another head is expected.
        if (state != ReceivingBody) break;
        ResponseHdr& h = *responseHeader;
        if (h.chunked) {
            if (decodeChunks(fresh)) return false;
            break;
        }
        if (h.hasContentLength && bodyReceived + fresh > h.contentLength) {
            // With a length of 100, 90 bytes received and 25 new ones, the excess is 15 and fresh
            // becomes 10.
            uint64_t excess = bodyReceived + fresh - h.contentLength;
            LOG_WRN("BaseHTTPLoader[%p] truncate data from %llu to %llu", static_cast<void*>(this),
                    static_cast<unsigned long long>(bodyReceived + fresh),
                    static_cast<unsigned long long>(h.contentLength));
            readBuffer.resize(readBuffer.size() - static_cast<uint32_t>(excess));
            fresh -= static_cast<uint32_t>(excess);
        }
        // For a body with neither a length nor chunks this is where the bound is enforced, before
        // the piece is counted or delivered.
        if (bodyReceived + fresh > bodyLimit()) {
            fail(ProtocolError, static_cast<int32_t>(h.status), "Response body too large");
            return false;
        }
        bodyReceived += fresh;
        deliverPiece(readBuffer.size() - fresh, fresh);
        // onBodyData may have closed the load.
        if (isFinished()) return false;
        if (!h.hasContentLength || bodyReceived < h.contentLength) break;
        LOG_EVT("BaseHTTPLoader[%p] load finished (%llu of %llu bytes)", static_cast<void*>(this),
                static_cast<unsigned long long>(bodyReceived), static_cast<unsigned long long>(h.contentLength));
        finish();
        return false;
    }
    if (isFinished()) return false;
    // A full buffer would leave no room for the next read.
    if (readBuffer.size() >= readBuffer.getCapacity()) {
        // A body collected in memory grows by half its size at least, so a large one is not copied
        // once per read chunk.
        uint64_t cap = readBuffer.getCapacity();
        uint64_t grow = readBuffer.step();
        if (state == ReceivingBody && !streamBody) grow = std::max<uint64_t>(grow, cap / 2);
        // The new capacity is kept within 32 bits. With 8 MiB full and a smaller step, a buffered
        // body gets 12 MiB.
        readBuffer.reserve(static_cast<uint32_t>(std::min<uint64_t>(cap + grow, 0xFFFF0000ull)));
    }
    // Taken only after the reserve, which can move the buffer. The next read lands behind the
    // bytes kept.
    data = readBuffer.data() + readBuffer.size();
    size = readBuffer.getCapacity() - readBuffer.size();
    // Sends the request again after restart(false), once this read is used up. The rest of the
    // refused body may still be arriving; it is skipped ahead of the new head.
    if (state == Sending) {
        sendRequest();
        if (state == Sending) setState(WaitingHead);
    }
    return true;
}

void BaseHTTPLoader::onIOError(IOStream*, uint32_t op, const Error& error)
{
    RefObj::Ptr<BaseHTTPLoader> keep(this);
    // Comes first because, for a body that ends with the connection, an error from the closing
    // stream is the normal end.
    endBodyAtClose();
    if (isFinished()) return;
    LOG_FLT("BaseHTTPLoader[%p] eror on state %u, received %llu of %llu bytes, oc: %u, code: %i, msg: %s",
            static_cast<void*>(this), state, static_cast<unsigned long long>(bodyReceived),
            static_cast<unsigned long long>(responseHeader ? responseHeader->contentLength : 0), op, error.code,
            error.message.c_str());
    fail(TransportError, error.code, error.message);
}

void BaseHTTPLoader::onDisconnected(IOStream*)
{
    RefObj::Ptr<BaseHTTPLoader> keep(this);
    LOG_DBG("BaseHTTPLoader[%p] - closed (in buffer %u bytes)", static_cast<void*>(this), readBuffer.size());
    m_stream = nullptr;
    if (connection) {
        // The connection may be inside its own close: let it go on the loop.
        auto conn = std::move(connection);
        // The empty handler only holds the connection; its reference is dropped when the loop gets
        // to it.
        loop.post([conn] {});
    }
    // A body without length or chunking ends with the connection, however the end is reported.
    if (endBodyAtClose()) return;
    // Has no effect on a load that is already over, since fail returns then.
    fail(TransportError, 0, state == ReceivingBody ? "Connection with server lost" : "Server not respond");
}

// The stream gives up its protocol here, which returns the reference taken in connect. The loader
// may be gone afterwards, so nothing may follow the last line.
void BaseHTTPLoader::release(IOStream*)
{
    m_holder = nullptr;
    m_streamRef = nullptr; // last: it may hold the last reference
}

// Both idle counts run from the same tick unless a read or a write completed since (that clears its
// own count): then they differ, and true clears the other one too. A transfer in either direction
// thus restarts the time-out, which fires only after ioTimeout seconds without any traffic (a long
// upload whose answer has not begun is not cut off).
bool BaseHTTPLoader::onIOTimer(uint32_t readTicksLeft, uint32_t writeTicksLeft, uint32_t)
{
    // Counts of 3 and 3 give false, so the time-out runs on; 4 and 3 give true.
    return readTicksLeft != writeTicksLeft;
}

} // namespace ASIO

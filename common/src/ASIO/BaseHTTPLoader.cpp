#include "ASIO/BaseHTTPLoader.h"

#include "ASIO/ClientConnection.h"
#include "Exception.h"
#include "Log/Log.h"
#include "Protocols/HTTP/Head.h"
#include "Protocols/HTTP/Reference.h"
#include "Protocols/HTTP/SliceView.h"
#include "Protocols/HTTP/TextParts.h"
#include "Utils/Format.h"
#include "Utils/StrBuffer.h"
#include "ASIO/HTTPLoaderChain.h"

#include <cstring>
#include <shared_mutex>

namespace ASIO {

namespace {

std::shared_mutex g_proxyLock;
std::string g_proxyHost;
uint32_t g_proxyPort = 0;

using Protocols::HTTP::view;
namespace TP = Protocols::HTTP::TextParts;

} // namespace

// ---- response head ----

void BaseHTTPLoader::ResponseHdr::onFirstLine(Utils::StrSlice line)
{
    Response::onFirstLine(line);
    statusText.assign(view(reason));
    if (listener) listener->onStatusLine(line, status, reason);
}

void BaseHTTPLoader::ResponseHdr::onHeader(Utils::StrSlice name, Utils::StrSlice value)
{
    std::string_view n = view(name);
    std::string_view v = view(value);
    if (TP::equalsNoCase(n, "content-length")) {
        contentLength = TP::leadingDecimal(v);
        hasContentLength = true;
    } else if (TP::equalsNoCase(n, "transfer-encoding")) {
        if (!TP::equalsNoCase(v, "chunked"))
            throwExceptionf("Unsuported transfer encoding [%.*s]", static_cast<int>(v.size()), v.data());
        chunked = true;
    } else if (TP::equalsNoCase(n, "content-type")) {
        contentTypeText.assign(v);
        contentType = Protocols::HTTP::ContentType();
        Protocols::HTTP::parseContentType(contentType, Utils::StrSlice(contentTypeText));
    } else if (TP::equalsNoCase(n, "location")) {
        location.assign(v);
    }
    if (listener) listener->onHeader(name, value);
}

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

BaseHTTPLoader::BaseHTTPLoader(EventLoop& l, uint32_t readChunk) : loop(l), readBuffer(readChunk), m_readChunk(readChunk)
{
    auto proxy = getProxy();
    proxyHost = proxy.first;
    proxyPort = proxy.second;
}

BaseHTTPLoader::~BaseHTTPLoader() = default;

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
    if (state != Idle) throwExceptionf("Can't run BaseHTTPLoader[%p] twice", static_cast<void*>(this));
    state = Starting;
    RefObj::Ptr<BaseHTTPLoader> self(this);
    loop.dispatch([self] { self->startStep(); });
}

void BaseHTTPLoader::close()
{
    RefObj::Ptr<BaseHTTPLoader> self(this);
    loop.dispatch([self] { self->closeStep(); });
}

void BaseHTTPLoader::fail(uint32_t kind, int32_t code, const std::string& text)
{
    if (state >= 100) return;
    onError(kind, code, text);
    setState(Failed);
    closeStep();
}

void BaseHTTPLoader::setState(uint32_t s)
{
    state = s;
    onStateChanged();
}

void BaseHTTPLoader::startStep()
{
    if (state != Starting) return; // closed or reset before the posted start ran
    LOG_EVT("BaseHTTPLoader[%p] - load URL: %s [proxy: %s:%u]", static_cast<void*>(this), url->getText().c_str(),
            proxyHost.c_str(), proxyPort);
    if (!responseHeader) {
        responseHeader.reset(newResponseHeader());
        watchResponseHeader();
    }
    try {
        connect(this);
    } catch (const std::exception& e) {
        fail(TransportError, Error::kGeneric, e.what());
        return;
    }
    if (state == Starting) onStateChanged();
}

void BaseHTTPLoader::connect(Protocols::IProtocol* protocol)
{
    const bool useProxy = !proxyHost.empty() && proxyPort != 0;
    HTTPLoaderChain chain = buildHTTPLoaderChain(loop, protocol, *url, useProxy);
    m_holder = chain.holder;
    auto conn = std::make_shared<ClientConnection>(loop, chain.lowest, "ClientConnection");
    // The stream releases its protocol once; that reference is the loader's.
    addRef();
    m_holdsConnectionRef = true;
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

void BaseHTTPLoader::detachFromConnection()
{
    if (m_holder) m_holder->setProtocol(nullptr);
    m_holder = nullptr;
    m_stream = nullptr;
    if (m_holdsConnectionRef) {
        m_holdsConnectionRef = false;
        RefObj::release();
    }
}

void BaseHTTPLoader::closeStep()
{
    if (state < 100) setState(Cancelled);
    if (connection) {
        LOG_WRN("Close HTTP loader %p with active connection", static_cast<void*>(this));
        auto conn = std::move(connection);
        closeConnection(conn);
    }
}

void BaseHTTPLoader::restart(bool newConnection)
{
    if (newConnection) {
        setState(Starting);
        responseHeader->reset();
        readBuffer.resize(0);
        chunkRemaining = 0;
        chunkHeaderPending = 0;
        bodyReceived = 0;
        RefObj::Ptr<BaseHTTPLoader> self(this);
        loop.post([self] { self->startStep(); });
        if (connection) {
            auto conn = std::move(connection);
            detachFromConnection();
            closeConnection(conn);
        }
    } else {
        skipBytes = static_cast<uint32_t>(responseHeader->contentLength);
        setState(Sending);
        responseHeader->reset();
    }
}

void BaseHTTPLoader::reset()
{
    method = GET;
    state = Idle;
    skipBytes = 0;
    bodyReceived = 0;
    chunkRemaining = 0;
    chunkHeaderPending = 0;
    redirectCount = 0;
    RefObj::Ptr<BaseHTTPLoader> keep(this); // a detach may give back the last reference
    if (connection) {
        LOG_WRN("Reset HTTP loader %p with active connection", static_cast<void*>(this));
        auto conn = std::move(connection);
        detachFromConnection();
        closeConnection(conn);
    } else if (m_holder || m_holdsConnectionRef) {
        // A finished load may still be the protocol of its closing stream, which holds a
        // reference to it: leave that stream now, or the next run's stream takes a second one.
        detachFromConnection();
    }
    body.clear();
    contentType.clear();
    readBuffer.resize(0);
    url.reset();
    responseHeader.reset();
}

// ---- request ----

void BaseHTTPLoader::buildRequest(std::string& out, int64_t bodyLength)
{
    std::string line;
    if (url->isSecure() || (proxyHost.empty() && proxyPort == 0)) {
        url->requestLine(method, line);
    } else {
        Protocols::HTTP::methodName(method, line);
        line.append(url->getText()).append(" HTTP/1.1\r\n");
    }
    out.append(line);
    url->hostHeader(out);
    out.append("Pragma: no-cache\r\nCache-Control: no-cache\r\nUser-Agent: Vexa HTTP loader\r\n");
    if (bodyLength < 0 || (bodyLength == 0 && method != POST && method != PUT && method != PATCH)) return;
    if (contentType.empty())
        Utils::appendFormat(out, "Content-Length: %lld\r\n", static_cast<long long>(bodyLength));
    else
        Utils::appendFormat(out, "Content-Type: %s\r\nContent-Length: %lld\r\n", contentType.c_str(),
                            static_cast<long long>(bodyLength));
}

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

void BaseHTTPLoader::watchResponseHeader() {}
void BaseHTTPLoader::onStatusLine(Utils::StrSlice, uint32_t, Utils::StrSlice) {}
void BaseHTTPLoader::onHeader(Utils::StrSlice, Utils::StrSlice) {}
bool BaseHTTPLoader::acceptResponse() { return true; }
void BaseHTTPLoader::onBodyData(uint32_t) {}
bool BaseHTTPLoader::followRedirect() { return true; }
void BaseHTTPLoader::onRedirectURL(const Protocols::HTTP::URL&, const Protocols::HTTP::URL&) {}

void BaseHTTPLoader::onStateChanged()
{
    LOG_INF("BaseHTTPLoader[%p] state changed to %u", static_cast<void*>(this), state);
}

void BaseHTTPLoader::onLoadFailed(const std::string& text)
{
    LOG_FLT("BaseHTTPLoader[%p] can't load URL [%s]: %s", static_cast<void*>(this),
            url ? url->getText().c_str() : "", text.c_str());
}

void BaseHTTPLoader::onError(uint32_t, int32_t, const std::string& text)
{
    onLoadFailed(text);
}

bool BaseHTTPLoader::isSuccess()
{
    return responseHeader && responseHeader->status >= 200 && responseHeader->status <= 299;
}

void BaseHTTPLoader::reserveBody()
{
    // A streamed body is consumed piece by piece: its memory stays at one read chunk.
    if (streamBody || !responseHeader->hasContentLength) return;
    uint64_t n = responseHeader->contentLength;
    if (n > readBuffer.getCapacity() && n <= kMaxBufferedBody) readBuffer.reserve(static_cast<uint32_t>(n));
}

bool BaseHTTPLoader::onResponseHead(const uint8_t* data, uint32_t size)
{
    ResponseHdr& h = *responseHeader;
    h.parse(reinterpret_cast<const char*>(data), size);
    LOG_DBG("BaseHTTPLoader[%p] received HTTP response %u [%s]", static_cast<void*>(this), h.status,
            h.statusText.c_str());
    if (h.listener && !acceptResponse()) return false;
    if (h.status == 301 || h.status == 302) {
        if (!followRedirect()) throwExceptionf("Bad HTTP response status %u [%s]", h.status, h.statusText.c_str());
        if (++redirectCount > maxRedirects) throwExceptionf("Too many redirects (%u)", redirectCount - 1);
        std::string_view loc = h.location;
        size_t hash = loc.find('#');
        if (hash != std::string_view::npos && hash > 0) loc = loc.substr(0, hash);
        if (loc.empty()) throwExceptionf("Redirect %u without Location", h.status);
        auto target = std::make_unique<Protocols::HTTP::URL>(Protocols::HTTP::resolveReference(*url, loc));
        if (url->isSecure() && !target->isSecure())
            throwExceptionf("Redirect from [%s] to insecure [%s] refused", url->getText().c_str(),
                            target->getText().c_str());
        onRedirectURL(*url, *target);
        method = GET;
        body.clear();
        contentType.clear();
        LOG_INF("BaseHTTPLoader[%p] redirected to: %s", static_cast<void*>(this), target->getText().c_str());
        url = std::move(target);
        restart(true);
        return false;
    }
    if (!isSuccess()) throwExceptionf("Bad HTTP response status %u [%s]", h.status, h.statusText.c_str());
    if (!streamBody && h.hasContentLength && h.contentLength > kMaxBufferedBody)
        throwExceptionf("Response body too large (%llu bytes)", static_cast<unsigned long long>(h.contentLength));
    if (h.status == 204 || (h.hasContentLength && h.contentLength == 0)) return true;
    reserveBody();
    if (!h.hasContentLength && !h.chunked)
        LOG_WRN("Content length not found in response, and transfer encoding not chunked");
    return true;
}

void BaseHTTPLoader::finish()
{
    setState(Done);
    if (connection) {
        auto conn = std::move(connection);
        closeConnection(conn);
    }
}

// Returns false when reading stops (the head was refused, the load ended or restarted).
bool BaseHTTPLoader::parseHead()
{
    const uint8_t* d = readBuffer.data();
    uint32_t used = readBuffer.size();
    uint32_t len = Protocols::HTTP::headLength(d, used);
    if (len == 0) return true;
    // "\r\n\r" at the very end: the LF that completes the blank line may still come.
    if (len == used && len >= 3 && d[len - 1] == '\r' && d[len - 2] == '\n' && d[len - 3] == '\r') return true;
    if (Log::enabled(Log::DG2)) {
        std::string shown = Protocols::HTTP::maskedHead(std::string_view(reinterpret_cast<const char*>(d), len));
        LOG_DG2("BaseHTTPLoader[%p] HTTP response header received (%u bytes):\n%s", static_cast<void*>(this), len,
                shown.c_str());
    }
    bool accepted;
    try {
        accepted = onResponseHead(d, len);
    } catch (const std::exception& e) {
        if (state < 100) {
            const char* text = e.what();
            onError(ProtocolError, static_cast<int32_t>(responseHeader->status), text && *text ? text : "UNKNOWN");
            setState(Failed);
            closeStep();
        }
        return false;
    } catch (...) {
        if (state < 100) {
            onError(ProtocolError, static_cast<int32_t>(responseHeader->status), "UNKNOWN");
            setState(Failed);
            closeStep();
        }
        return false;
    }
    if (state != WaitingHead) return false; // redirected (restarted) or ended meanwhile
    ResponseHdr& h = *responseHeader;
    if (accepted) {
        LOG_EVT("BaseHTTPLoader[%p] response received (content length: %llu, is chunked: %s)",
                static_cast<void*>(this), static_cast<unsigned long long>(h.contentLength), h.chunked ? "YES" : "NO");
        readBuffer.lshift(len);
        if (h.status == 204 || (h.hasContentLength && h.contentLength == 0) || method == HEAD) {
            readBuffer.resize(0);
            finish();
            return false;
        }
        bodyReceived = 0;
        chunkRemaining = 0;
        chunkHeaderPending = 0;
        setState(ReceivingBody);
        return state == ReceivingBody;
    }
    readBuffer.lshift(len);
    if (skipBytes) {
        uint32_t n = std::min(skipBytes, readBuffer.size());
        readBuffer.lshift(n);
        skipBytes -= n;
    }
    if (readBuffer.size()) LOG_PNC("Remain %u bytes in read buffer after ignored header", readBuffer.size());
    h.reset();
    return true;
}

void BaseHTTPLoader::deliverPiece(uint32_t offset, uint32_t size)
{
    if (!streamBody || size == 0) return;
    // The piece goes to the subclass at the start of the buffer; bytes it left before are dropped.
    if (offset) readBuffer.lshift(offset);
    onBodyData(size);
}

// n: bytes just received, the last n of the buffer. Returns true when the body is complete.
bool BaseHTTPLoader::decodeChunks(uint32_t n)
{
    while (n) {
        if (chunkRemaining) {
            if (n < chunkRemaining) {
                bodyReceived += n;
                chunkRemaining -= n;
                deliverPiece(readBuffer.size() - n, n);
                return false;
            }
            uint32_t take = static_cast<uint32_t>(chunkRemaining);
            bodyReceived += take;
            chunkRemaining = 0;
            deliverPiece(readBuffer.size() - n, take);
            n -= take;
            continue;
        }
        n += chunkHeaderPending;
        if (n > readBuffer.size()) n = readBuffer.size();
        uint8_t* end = readBuffer.data() + readBuffer.size();
        uint8_t* start = end - n;
        uint8_t* p = start;
        while (p < end && (*p == '\t' || *p == '\r' || *p == '\n' || *p == ' ')) ++p;
        uint8_t* lf = static_cast<uint8_t*>(p < end ? std::memchr(p, '\n', static_cast<size_t>(end - p)) : nullptr);
        if (!lf || lf == p) {
            chunkHeaderPending = n;
            if (n > 256) throwExceptionf("Too large chunk header %u bytes", n);
            return false;
        }
        uint64_t size = 0;
        for (uint8_t* q = p; q < lf; ++q) {
            uint8_t c = *q;
            uint64_t digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                break;
            size = (size << 4) | digit;
        }
        chunkHeaderPending = 0;
        if (size == 0) {
            LOG_EVT("BaseHTTPLoader[%p] load finished (%llu bytes)", static_cast<void*>(this),
                    static_cast<unsigned long long>(bodyReceived));
            readBuffer.resize(readBuffer.size() - n);
            finish();
            return true;
        }
        LOG_DG2("HTTPLoader[%p] new chunk started %llu bytes", static_cast<void*>(this),
                static_cast<unsigned long long>(size));
        if (!streamBody && bodyReceived + size > kMaxBufferedBody)
            throwExceptionf("Response body too large (%llu bytes)", static_cast<unsigned long long>(bodyReceived + size));
        chunkRemaining = size;
        uint32_t lineLen = static_cast<uint32_t>(lf + 1 - start);
        std::memmove(start, lf + 1, static_cast<size_t>(end - (lf + 1)));
        readBuffer.resize(readBuffer.size() - lineLen);
        n -= lineLen;
    }
    return false;
}

void BaseHTTPLoader::onConnected(IOStream* stream)
{
    Protocols::IProtocol::onConnected(stream);
    stream->readMode = IOStream::ReadSome;
    setState(Sending);
    if (state != Sending) return;
    sendRequest();
    readBuffer.ensureCapacity(readBuffer.step());
    if (state != Sending) return;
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
    if (state >= 100) return false;
    RefObj::Ptr<BaseHTTPLoader> keep(this);
    readBuffer.resize(readBuffer.size() + size);
    uint32_t fresh = size;
    bool progress = true;
    while (readBuffer.size() && progress && state < 100) {
        progress = false;
        if (skipBytes) {
            if (readBuffer.size() <= skipBytes) {
                LOG_DBG("BaseHTTPLoader[%p] skip %u bytes", static_cast<void*>(this), readBuffer.size());
                skipBytes -= readBuffer.size();
                readBuffer.resize(0);
                break;
            }
            readBuffer.lshift(skipBytes);
            fresh = std::min(fresh, readBuffer.size());
            skipBytes = 0;
        }
        if (state == WaitingHead) {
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
        if (state != ReceivingBody) break;
        ResponseHdr& h = *responseHeader;
        if (!h.chunked) {
            if (h.hasContentLength && bodyReceived + fresh > h.contentLength) {
                uint64_t excess = bodyReceived + fresh - h.contentLength;
                LOG_WRN("BaseHTTPLoader[%p] truncate data from %llu to %llu", static_cast<void*>(this),
                        static_cast<unsigned long long>(bodyReceived + fresh),
                        static_cast<unsigned long long>(h.contentLength));
                readBuffer.resize(readBuffer.size() - static_cast<uint32_t>(excess));
                fresh -= static_cast<uint32_t>(excess);
            }
            if (!streamBody && bodyReceived + fresh > kMaxBufferedBody) {
                fail(ProtocolError, static_cast<int32_t>(h.status), "Response body too large");
                return false;
            }
            bodyReceived += fresh;
            deliverPiece(readBuffer.size() - fresh, fresh);
            if (state >= 100) return false;
            if (!h.hasContentLength || bodyReceived < h.contentLength) break;
            LOG_EVT("BaseHTTPLoader[%p] load finished (%llu of %llu bytes)", static_cast<void*>(this),
                    static_cast<unsigned long long>(bodyReceived), static_cast<unsigned long long>(h.contentLength));
            finish();
            return false;
        }
        if (decodeChunks(fresh)) return false;
        if (state >= 100) return false;
        break;
    }
    if (state >= 100) return false;
    if (readBuffer.size() >= readBuffer.getCapacity()) readBuffer.reserve(readBuffer.getCapacity() + readBuffer.step());
    data = readBuffer.data() + readBuffer.size();
    size = readBuffer.getCapacity() - readBuffer.size();
    if (state == Sending) {
        sendRequest();
        if (state == Sending) setState(WaitingHead);
    }
    return true;
}

void BaseHTTPLoader::onIOError(IOStream*, uint32_t op, const Error& error)
{
    RefObj::Ptr<BaseHTTPLoader> keep(this);
    if (state == ReceivingBody && responseHeader && !responseHeader->hasContentLength && !responseHeader->chunked) {
        LOG_EVT("BaseHTTPLoader[%p] load finished (%llu bytes by close connection)", static_cast<void*>(this),
                static_cast<unsigned long long>(bodyReceived));
        setState(Done);
    }
    if (state >= 100) return;
    LOG_FLT("BaseHTTPLoader[%p] eror on state %u, received %llu of %llu bytes, oc: %u, code: %i, msg: %s",
            static_cast<void*>(this), state, static_cast<unsigned long long>(bodyReceived),
            static_cast<unsigned long long>(responseHeader ? responseHeader->contentLength : 0), op, error.code,
            error.message.c_str());
    onError(TransportError, error.code, error.message);
    setState(Failed);
    closeStep();
}

void BaseHTTPLoader::onDisconnected(IOStream*)
{
    RefObj::Ptr<BaseHTTPLoader> keep(this);
    LOG_DBG("BaseHTTPLoader[%p] - closed (in buffer %u bytes)", static_cast<void*>(this), readBuffer.size());
    m_stream = nullptr;
    if (connection) {
        // The connection may be inside its own close: let it go on the loop.
        auto conn = std::move(connection);
        loop.post([conn] {});
    }
    // A body without length or chunking ends with the connection, however the end is reported.
    if (state == ReceivingBody && responseHeader && !responseHeader->hasContentLength && !responseHeader->chunked) {
        LOG_EVT("BaseHTTPLoader[%p] load finished (%llu bytes by close connection)", static_cast<void*>(this),
                static_cast<unsigned long long>(bodyReceived));
        setState(Done);
        return;
    }
    if (state >= 100) return;
    onError(TransportError, 0, state == ReceivingBody ? "Connection with server lost" : "Server not respond");
    setState(Failed);
    closeStep();
}

void BaseHTTPLoader::release(IOStream*)
{
    m_holder = nullptr;
    if (m_holdsConnectionRef) {
        m_holdsConnectionRef = false;
        RefObj::release();
    }
}

bool BaseHTTPLoader::onIOTimer(uint32_t readTicksLeft, uint32_t writeTicksLeft, uint32_t)
{
    return readTicksLeft != writeTicksLeft;
}

} // namespace ASIO

#include "Protocols/WEBSocket.h"

#include "ASIO/IOStream.h"
#include "Exception.h"
#include "Log/Log.h"
#include "Protocols/HTTP/Header.h"
#include "Protocols/Utf8Stream.h"
#include "Protocols/WSRequest.h"
#include "Protocols/WSResponse.h"
#include "Utils/Buffer.h"
#include "Utils/StrBuffer.h"
#include "XFL/LogMask.h"

#include "NCrypt/Base64.h"
#include "NCrypt/SHA1Hash.h"

#include <openssl/rand.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Protocols {

const std::string WEBSocket::kGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

namespace {

void randomBytes(uint8_t* out, int n)
{
    if (RAND_bytes(out, n) != 1) throwException("WEBSocket: no random bytes available");
}

// Bumped in a forked child: keys pooled before the fork must not be used twice.
std::atomic<uint32_t> g_forkGeneration{0};

void onForkChild()
{
    g_forkGeneration.fetch_add(1, std::memory_order_relaxed);
}

// Masking keys are taken from a per-thread pool of CSPRNG bytes: one RAND_bytes call serves 64
// frames, and every key is used once.
void nextMaskKey(uint8_t key[4])
{
    struct Pool {
        uint8_t bytes[256];
        uint32_t used = sizeof bytes;
        uint32_t generation = 0;
    };
    static const bool atForkRegistered = pthread_atfork(nullptr, nullptr, onForkChild) == 0;
    (void)atForkRegistered;
    thread_local Pool pool;
    uint32_t generation = g_forkGeneration.load(std::memory_order_relaxed);
    if (pool.used == sizeof pool.bytes || pool.generation != generation) {
        randomBytes(pool.bytes, sizeof pool.bytes);
        pool.used = 0;
        pool.generation = generation;
    }
    std::memcpy(key, pool.bytes + pool.used, 4);
    pool.used += 4;
}

// out[i] = in[i] ^ key[i & 3], sixteen bytes at a time; out may be in.
void applyMask(uint8_t* out, const uint8_t* in, uint32_t n, const uint8_t key[4])
{
    const uint8_t pattern[8] = {key[0], key[1], key[2], key[3], key[0], key[1], key[2], key[3]};
    uint64_t k;
    std::memcpy(&k, pattern, 8);
    uint32_t i = 0;
    for (; n - i >= 16; i += 16) {
        uint64_t w[2];
        std::memcpy(w, in + i, 16);
        w[0] ^= k;
        w[1] ^= k;
        std::memcpy(out + i, w, 16);
    }
    for (; i < n; ++i) out[i] = in[i] ^ key[i & 3];
}

std::string base64(const uint8_t* data, size_t n)
{
    std::string out((n + 2) / 3 * 4, '\0');
    out.resize(NCrypt::base64Encode(data, n, out.data(), true));
    return out;
}

} // namespace

WEBSocket::WEBSocket(uint32_t initialSize, uint32_t maximumSize)
    : BufferedStream(initialSize, maximumSize), m_headReader(maximumSize)
{
    LOG_MA2("Protocols::WEBSocket[%p]::WEBSocket()", static_cast<void*>(this));
}

WEBSocket::~WEBSocket()
{
    LOG_MA2("Protocols::WEBSocket[%p]::~WEBSocket()", static_cast<void*>(this));
}

const char* WEBSocket::streamName() const
{
    return m_stream ? m_stream->name() : "WEBSocket";
}

std::string WEBSocket::acceptValue(Utils::StrSlice key)
{
    NCrypt::SHA1Hash sha1;
    sha1.update(key.data(), key.empty() ? 0 : static_cast<size_t>(key.size()));
    sha1.update(kGuid.data(), kGuid.size());
    uint8_t md[NCrypt::SHA1Hash::DigestSize];
    if (!sha1.final(md)) throwException("WEBSocket: SHA-1 failed");
    return base64(md, sizeof md);
}

void WEBSocket::onConnected(ASIO::IOStream* stream)
{
    LOG_DG2("Protocols::WEBSocket[%p]::onConnected(%p)", static_cast<void*>(this), static_cast<void*>(stream));
    BufferedStream::onConnected(stream);
    stream->setNoDelay(true);
}

void WEBSocket::sendHandshake(const std::string& path, const std::string& host)
{
    uint8_t raw[16];
    randomBytes(raw, sizeof raw);
    handshakeKey = base64(raw, sizeof raw);

    auto* req = new Utils::StrBuffer();
    req->appendFormat("GET %s HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n", path.c_str());
    bool fieldsOk = HTTP::appendField(req->text, "Host", host);
    req->text += "Pragma: no-cache\r\nCache-Control: no-cache\r\n";
    fieldsOk = fieldsOk && HTTP::appendField(req->text, "Sec-WebSocket-Key", handshakeKey);
    req->text += "Sec-WebSocket-Version: 13\r\n";
    if (!userAgent.empty()) fieldsOk = fieldsOk && HTTP::appendField(req->text, "User-Agent", userAgent);
    req->text += "\r\n";
    if (!fieldsOk) {
        req->release();
        failf("WEBSocket: host or user agent can't be sent in a header");
        return;
    }
    LOG_DBG("%s[%p] send WS HTTP request:\n%s", streamName(), static_cast<void*>(m_stream),
            XFL::maskSecrets(req->text.data(), req->text.size()).c_str());
    readState = ReadResponse;
    connState = Upgrading;
    flags |= MaskOutgoing;
    if (!m_stream) {
        LOG_PNC("%s[%p] WEBSocket::sendHandshake() - no stream", streamName(), static_cast<void*>(this));
        req->release();
        return;
    }
    m_stream->sendBuffer(req);
}

uint32_t WEBSocket::readHandshake(const uint8_t* data, uint32_t size)
{
    // The head starts at data on every call until it is complete: only the new bytes are scanned.
    uint32_t head = m_headReader.find(data, size);
    if (head == 0) return 0;
    LOG_IO1("%s[%p] parse WS HTTP Header from [%u of %u]:\n%s", streamName(), static_cast<void*>(m_stream), head, size,
            XFL::maskSecrets(reinterpret_cast<const char*>(data), head).c_str());
    if (readState == ReadRequest) {
        WSRequest request(*this);
        request.parse(reinterpret_cast<const char*>(data), head);
        Utils::StrBuffer* response = buildUpgradeResponse(request);
        if (!response) return head;
        LOG_IO1("%s[%p] send WS HTTP Response:\n%s", streamName(), static_cast<void*>(m_stream),
                response->text.c_str());
        userAgent = request.userAgent.str();
        if (m_stream)
            m_stream->sendBuffer(response);
        else
            response->release();
    } else {
        checkUpgradeResponse(data, head);
        if (flags & Redirected) return 0;
    }
    connState = Open;
    wanted = 2;
    readState = ReadHeader;
    onOpen();
    return head;
}

void WEBSocket::nextFrame()
{
    wanted = 2;
    readState = ReadHeader;
}

uint32_t WEBSocket::processData(const uint8_t* data, uint32_t size)
{
    if (flags & Failed) return 0;
    switch (readState) {
    case ReadRequest:
    case ReadResponse: return readHandshake(data, size);
    case ReadHeader: {
        if (size < 2) return 0;
        if (const char* fault = headerFault(data)) {
            failConnection(ProtocolError, fault);
            return 0;
        }
        fin = (data[0] & 0x80) != 0;
        opcode = data[0] & 0x0F;
        masked = (data[1] & 0x80) != 0;
        uint32_t code = data[1] & 0x7F;
        if (code < 126) {
            payloadLength = code;
            wanted = code + (masked ? 4 : 0);
            readState = masked ? ReadMaskedShort : ReadPayload;
        } else {
            wanted = (code == 126 ? 2 : 8) + (masked ? 4 : 0);
            payloadLength = code; // the length code until the extended length is read
            readState = ReadExtLength;
        }
        if (wanted == 0) {
            nextFrame();
            frameComplete(nullptr, 0);
        }
        return 2;
    }
    case ReadExtLength: {
        uint32_t used;
        if (payloadLength == 126) {
            if (size < 2) return 0;
            payloadLength = static_cast<uint32_t>(data[0]) << 8 | data[1];
            used = 2;
        } else if (payloadLength == 127) {
            if (size < 8) return 0;
            if (data[0] | data[1] | data[2] | data[3])
                throwException("WSProtocol::doReadFrameHeader2 - frame large then 4G not supported");
            payloadLength = static_cast<uint32_t>(data[4]) << 24 | static_cast<uint32_t>(data[5]) << 16 |
                            static_cast<uint32_t>(data[6]) << 8 | data[7];
            used = 8;
        } else {
            throwExceptionf("WSProtocol::doReadFrameHeader2 - payload length must be 126 or 127, but we have: %u",
                            payloadLength);
        }
        // Refused here, before the length becomes the stream's read request: no length may reach
        // kStopReading or pass the buffer's bound.
        if (payloadLength > std::min(m_maximumSize, kStopReading - 1))
            throwExceptionf("WEBSocket: frame of %u bytes larger than %u bytes", payloadLength, m_maximumSize);
        if (masked) {
            if (size < used + 4) return 0;
            std::memcpy(maskKey, data + used, 4);
            used += 4;
        }
        readState = ReadPayload;
        wanted = payloadLength;
        if (payloadLength == 0) {
            // A zero length in the long form: nothing more to wait for.
            nextFrame();
            frameComplete(nullptr, 0);
        }
        return used;
    }
    case ReadMaskedShort: {
        if (size < 4) return 0;
        std::memcpy(maskKey, data, 4);
        readState = ReadPayload;
        wanted = payloadLength;
        if (payloadLength == 0) {
            nextFrame();
            frameComplete(nullptr, 0);
            return 4;
        }
        return 4 + processData(data + 4, size - 4);
    }
    case ReadPayload: {
        if (size < payloadLength)
            throwExceptionf("%s[%p] WSProtocol::doReadFrameData() got %u bytes but need %u", streamName(),
                            static_cast<void*>(m_stream), size, payloadLength);
        uint32_t n = payloadLength;
        const uint8_t* payload = data;
        if (masked) {
            m_unmasked.resize(n);
            applyMask(m_unmasked.data(), data, n, maskKey);
            payload = m_unmasked.data();
        }
        nextFrame();
        frameComplete(payload, n);
        return n;
    }
    default:
        LOG_PNC("%s[%p] WEBSocket::onNewData() unknown read state %i", streamName(), static_cast<void*>(m_stream),
                static_cast<int>(readState));
        return 0;
    }
}

const char* WEBSocket::headerFault(const uint8_t* data) const
{
    if (data[0] & 0x70) return "reserved bits set, no extension was agreed";
    const uint32_t op = data[0] & 0x0F;
    if ((op > Binary && op < Close && !(extraDataOpcodes & (1u << op))) || op > Pong) return "reserved opcode";
    if (op >= Close) {
        if (!(data[0] & 0x80)) return "fragmented control frame";
        if ((data[1] & 0x7F) > 125) return "control frame longer than 125 bytes";
    }
    if ((flags & MaskOutgoing) && (data[1] & 0x80)) return "masked frame from the server";
    return nullptr;
}

void WEBSocket::failConnection(uint16_t code, const char* why)
{
    LOG_WRN("%s[%p] WEBSocket: %s, the connection fails with %u", streamName(), static_cast<void*>(m_stream), why,
            static_cast<unsigned>(code));
    flags |= Failed;
    wanted = kStopReading;
    m_fragmented = false;
    m_message.clear();
    if (connState == Open && m_stream) {
        const uint8_t status[2] = {static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code)};
        sendFrame(true, Close, status, sizeof status);
        connState = Closing;
    }
    // Closed from the stream's loop, never inside this read.
    if (!m_stream) return;
    if (m_stream->isSendQueueEmpty())
        m_stream->postClose(true);
    else
        m_stream->flushAndClose();
}

void WEBSocket::frameComplete(const uint8_t* data, uint32_t size)
{
    if (opcode >= Close) { // control frames may come between the fragments of a message
        if (opcode == Close && size == 1) return failConnection(ProtocolError, "close frame with a one-byte payload");
        if (opcode == Close && size > 2) {
            Utf8Stream reason;
            if (!reason.feed(data + 2, size - 2) || !reason.complete())
                return failConnection(InvalidPayload, "close reason is not UTF-8");
        }
        onFrame(data, size);
        return;
    }
    auto textFault = [this](const uint8_t* bytes, uint32_t n) {
        return !m_text.feed(bytes, n) || (fin && !m_text.complete());
    };
    if (opcode == Continuation) {
        if (!m_fragmented) return failConnection(ProtocolError, "continuation frame without a message to continue");
        if (static_cast<uint64_t>(m_message.size()) + size > m_maximumSize)
            throwExceptionf("WEBSocket: fragmented message larger than %u bytes", m_maximumSize);
        if (m_messageOpcode == Text && textFault(data, size))
            return failConnection(InvalidPayload, "text message is not UTF-8");
        m_message.insert(m_message.end(), data, data + size);
        if (!fin) return;
        m_fragmented = false;
        opcode = m_messageOpcode;
        std::vector<uint8_t> message;
        message.swap(m_message);
        onFrame(message.empty() ? nullptr : message.data(), static_cast<uint32_t>(message.size()));
        return;
    }
    if (m_fragmented) return failConnection(ProtocolError, "new message inside a fragmented message");
    if (opcode == Text) {
        m_text.reset();
        if (textFault(data, size)) return failConnection(InvalidPayload, "text message is not UTF-8");
    }
    if (!fin) {
        m_fragmented = true;
        m_messageOpcode = opcode;
        m_message.assign(data, data + size);
        return;
    }
    onFrame(data, size);
}

void WEBSocket::onFrame(const uint8_t* data, uint32_t size)
{
    if (size > 0)
        onFrameData(opcode, data, size);
    else
        onEmptyFrame(opcode);

    if (opcode == Close) {
        flags |= CloseReceived;
        switch (connState) {
        case Open:
            sendFrame(true, Close, nullptr, 0);
            connState = Closing;
            break;
        case Closed:
        case New:
        case Upgrading:
            if (m_stream) m_stream->postClose(true);
            break;
        default: break;
        }
    } else if (opcode == Ping && connState == Open) {
        sendFrame(true, Pong, data, size);
    }
}

void WEBSocket::onAllDataSent(ASIO::IOStream* stream)
{
    if (connState == Closing) {
        connState = Closed;
        if ((flags & CloseReceived) && stream) stream->postClose(true);
    }
}

void WEBSocket::close(ASIO::IOStream* stream)
{
    switch (connState) {
    case Open:
        sendFrame(true, Close, nullptr, 0);
        connState = Closing;
        break;
    case New:
    case Upgrading:
        if (ASIO::IOStream* s = stream ? stream : m_stream) s->postClose(true);
        break;
    default: break;
    }
}

void WEBSocket::onIOError(ASIO::IOStream* stream, uint32_t op, const ASIO::Error& error)
{
    if ((flags & CloseReceived) && op == ASIO::IOStream::READ) return;
    BufferedStream::onIOError(stream, op, error);
}

void WEBSocket::sendFrame(bool finBit, uint32_t op, const void* data, uint32_t size)
{
    if (connState != Open) {
        LOG_PNC("WSProtocol::sendFrame(%i, %u, %p, %u) - try send frame but current connection state is %i",
                finBit ? 1 : 0, op, data, size, static_cast<int>(connState));
        return;
    }
    if (!m_stream) {
        LOG_PNC("WSProtocol::sendFrame(%i, %u, %p, %u) - try send frame but current stream is NULL", finBit ? 1 : 0, op,
                data, size);
        return;
    }
    Utils::Buffer* buffer = m_stream->newBuffer(0, 0);
    try {
        encodeFrame(*buffer, finBit, op, (flags & MaskOutgoing) != 0, data, size);
    } catch (...) {
        buffer->release();
        throw;
    }
    m_stream->sendBuffer(buffer);
}

void WEBSocket::encodeFrame(Utils::Buffer& buffer, bool finBit, uint32_t op, bool mask, const void* data, uint32_t size)
{
    uint32_t header = size < 126 ? 2 : size <= 0xFFFF ? 4 : 10;
    uint32_t total = header + (mask ? 4 : 0) + size;
    if (total < size) throwException("WEBSocket::encodeFrame() - frame too large");
    buffer.resize(total);
    uint8_t* p = buffer.data();
    p[0] = static_cast<uint8_t>((finBit ? 0x80 : 0) | (op & 0x0F));
    uint8_t m = mask ? 0x80 : 0;
    if (header == 2) {
        p[1] = static_cast<uint8_t>(m | size);
    } else if (header == 4) {
        p[1] = m | 126;
        p[2] = static_cast<uint8_t>(size >> 8);
        p[3] = static_cast<uint8_t>(size);
    } else {
        p[1] = m | 127;
        p[2] = p[3] = p[4] = p[5] = 0;
        p[6] = static_cast<uint8_t>(size >> 24);
        p[7] = static_cast<uint8_t>(size >> 16);
        p[8] = static_cast<uint8_t>(size >> 8);
        p[9] = static_cast<uint8_t>(size);
    }
    uint8_t* out = p + header;
    const auto* in = static_cast<const uint8_t*>(data);
    if (mask) {
        uint8_t key[4];
        nextMaskKey(key);
        std::memcpy(out, key, 4);
        out += 4;
        if (size > 0) applyMask(out, in, size, key);
    } else if (size > 0) {
        std::memcpy(out, in, size);
    }
}

Utils::StrBuffer* WEBSocket::buildUpgradeResponse(WSRequest& request)
{
    // A request without a key cannot be answered with a valid accept value.
    if (request.key.empty()) {
        LOG_WRN("%s[%p] WS upgrade request without Sec-WebSocket-Key refused", streamName(),
                static_cast<void*>(m_stream));
        return nullptr;
    }
    auto* r = new Utils::StrBuffer("HTTP/1.1 101 Switching Protocols\r\n");
    if (!request.origin.isNull()) {
        r->text += "Access-Control-Allow-Credentials: true\r\n"
                   "Access-Control-Allow-Headers: content-type\r\n"
                   "Access-Control-Allow-Headers: authorization\r\n"
                   "Access-Control-Allow-Headers: x-websocket-extensions\r\n"
                   "Access-Control-Allow-Headers: x-websocket-version\r\n"
                   "Access-Control-Allow-Headers: x-websocket-protocol\r\n"
                   "Access-Control-Allow-Origin: ";
        r->text += request.origin.str();
        r->text += "\r\n";
    }
    r->text += "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: ";
    r->text += acceptValue(request.key);
    r->text += "\r\n\r\n";
    return r;
}

void WEBSocket::checkUpgradeResponse(const uint8_t* data, uint32_t size)
{
    WSResponse response;
    response.parse(reinterpret_cast<const char*>(data), size);
    response.verify(handshakeKey);
}

} // namespace Protocols

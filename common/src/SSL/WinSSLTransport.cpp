#include "SSL/WinSSLTransport.h"

#include "Exception.h"
#include "Log/Log.h"
#include "SSL/CertificateCheck.h"
#include "SSL/SSLCertificate.h"
#include "SSL/SSLEngine.h"
#include "Utils/Format.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

constexpr uint32_t kRecordHeader = 5;
// Largest ciphertext of one record (plaintext, expansion allowance).
constexpr uint32_t kMaxRecordBody = 16384 + 2048;

unsigned long lastError()
{
    unsigned long e = ERR_peek_last_error();
    ERR_clear_error();
    return e;
}

} // namespace

// ---- OutBuffer ----------------------------------------------------------------------------------

WinSSLTransport::OutBuffer::OutBuffer(uint32_t size, uint32_t headerSize, uint32_t trailerSize, uint32_t flags)
    : Utils::Buffer(size ? headerSize + size + trailerSize : 0, nullptr, flags),
      m_header(headerSize),
      m_trailer(trailerSize)
{}

const uint8_t* WinSSLTransport::OutBuffer::data() const
{
    const uint8_t* p = Utils::Buffer::data();
    return p ? p + m_header : nullptr;
}

uint8_t* WinSSLTransport::OutBuffer::data()
{
    uint8_t* p = Utils::Buffer::data();
    return p ? p + m_header : nullptr;
}

uint32_t WinSSLTransport::OutBuffer::size() const
{
    return usedSize > m_header + m_trailer ? usedSize - m_header - m_trailer : 0;
}

uint32_t WinSSLTransport::OutBuffer::size()
{
    return usedSize > m_header + m_trailer ? usedSize - m_header - m_trailer : 0;
}

void WinSSLTransport::OutBuffer::resize(uint32_t n)
{
    Utils::Buffer::resize(n + m_header + m_trailer);
}

void WinSSLTransport::OutBuffer::takeEncrypted(Utils::Buffer& from)
{
    m_header = m_trailer = 0;
    Utils::Buffer::swap(from);
    from.resize(0);
}

// ---- SSPIContextBuffer --------------------------------------------------------------------------

WinSSLTransport::SSPIContextBuffer::SSPIContextBuffer(Utils::Buffer& token)
{
    m_token.swap(token);
}

void WinSSLTransport::SSPIContextBuffer::release()
{
    LOG_MA2("Free SSPIContextBuffer => %p", static_cast<const void*>(m_token.data()));
    delete this;
}

// ---- WinSSLTransport ----------------------------------------------------------------------------

WinSSLTransport::WinSSLTransport(SSLEngine* engine, ASIO::EventLoop& loop, Protocols::IProtocol* upperProtocol,
                                 const char* serverName)
    : SSLTransport(loop, upperProtocol, serverName), m_engine(engine)
{
    if (!m_engine) throwException("WinSSLTransport::WinSSLTransport() - no SSL engine");
    LOG_MA1("WinSSLTransport::WinSSLTransport(%p)", static_cast<void*>(this));
    m_input.ensureCapacity(8192);
}

WinSSLTransport::~WinSSLTransport()
{
    LOG_MA1("WinSSLTransport::~WinSSLTransport(%p)", static_cast<void*>(this));
    if (m_ssl) SSL_free(m_ssl);
}

uint32_t WinSSLTransport::recordLength(const uint8_t* data, uint32_t size)
{
    if (size < kRecordHeader) return 0;
    uint8_t type = data[0];
    uint32_t body = (uint32_t(data[3]) << 8) | data[4];
    if (type < 20 || type > 24 || data[1] != 3 || body > kMaxRecordBody) return size;
    return size >= kRecordHeader + body ? kRecordHeader + body : 0;
}

void WinSSLTransport::onConnected(ASIO::IOStream* stream)
{
    if (m_state != NotStarted)
        throwExceptionf("Can't handle WinSSLTransport::onConnected for transport in %i state", int(m_state));
    SSLTransport::onConnected(stream);
    initCreds();
    startHandshake();
    m_state = Handshaking;
}

void WinSSLTransport::initCreds()
{
    m_ssl = SSL_new(m_engine->context());
    BIO* bio = m_ssl ? m_io.newBIO() : nullptr;
    if (!bio)
        throwExceptionf("WinSSLTransport[%p]::initCreds error 0x%x returned by AcquireCredentialsHandle",
                        static_cast<void*>(this), unsigned(lastError()));
    SSL_set_bio(m_ssl, bio, bio);
    SSL_set_connect_state(m_ssl);
    // A record's header and body are taken from the window in one read.
    SSL_set_read_ahead(m_ssl, 1);
    SSL_set_msg_callback(m_ssl, &WinSSLTransport::onMessage);
    SSL_set_msg_callback_arg(m_ssl, this);
    // No client credentials: a server that asks for a client certificate stops the handshake.
    SSL_set_cert_cb(
        m_ssl, [](SSL*, void*) { return -1; }, nullptr);
}

void WinSSLTransport::startHandshake()
{
    if (!m_serverName.empty()) {
        bool ip = CertificateCheck::isIPLiteral(m_serverName);
        X509_VERIFY_PARAM* param = SSL_get0_param(m_ssl);
        bool ok = ip ? X509_VERIFY_PARAM_set1_ip_asc(param, CertificateCheck::stripBrackets(m_serverName).c_str()) == 1
                     : (SSL_set_tlsext_host_name(m_ssl, m_serverName.c_str()) == 1 &&
                        X509_VERIFY_PARAM_set1_host(param, m_serverName.data(), m_serverName.size()) == 1);
        if (!ok) {
            ERR_clear_error();
            throwExceptionf("WinSSLTransport[%p]::startHandshake - can't convert CN [%s] to wstring",
                            static_cast<void*>(this), m_serverName.c_str());
        }
    }
    int rc = SSL_do_handshake(m_ssl);
    int err = SSL_get_error(m_ssl, rc);
    if (rc == 1 || err != SSL_ERROR_WANT_READ) {
        ERR_clear_error();
        throwExceptionf("WinSSLTransport[%p]::startHandshake - error %d returned by InitializeSecurityContext",
                        static_cast<void*>(this), err);
    }
    flushToken("startHandshake");
}

bool WinSSLTransport::flushToken(const char* where)
{
    Utils::Buffer& written = m_io.output();
    if (written.size() == 0) return true;
    if (!m_lower) {
        LOG_PNC("WinSSLTransport[%p]::%s can't send message to NULL stream", static_cast<void*>(this), where);
        written.resize(0);
        return false;
    }
    m_lower->sendBuffer(new SSPIContextBuffer(written));
    return true;
}

void WinSSLTransport::onMessage(int writeP, int, int contentType, const void* buf, size_t len, SSL*, void* arg)
{
    // A HelloRequest after the handshake asks for a renegotiation.
    auto* self = static_cast<WinSSLTransport*>(arg);
    if (!writeP && contentType == SSL3_RT_HANDSHAKE && len > 0 && self && self->m_state == Established &&
        static_cast<const uint8_t*>(buf)[0] == SSL3_MT_HELLO_REQUEST)
        self->m_renegotiate = true;
}

uint32_t WinSSLTransport::doHandshake(uint8_t* data, uint32_t size)
{
    uint32_t consumed = 0;
    while (consumed < size && m_state == Handshaking) {
        uint32_t rec = recordLength(data + consumed, size - consumed);
        if (rec == 0) break; // incomplete: kept for later
        m_io.setWindow(data + consumed, rec);
        consumed += rec;
        int rc = SSL_do_handshake(m_ssl);
        int err = SSL_get_error(m_ssl, rc);
        m_io.clearWindow();
        if (rc == 1) {
            m_state = Established;
            readStreamSizes();
        } else if (err == SSL_ERROR_WANT_X509_LOOKUP) {
            ERR_clear_error();
            flushToken("doHandshake");
            throwExceptionf("WinSSLTransport[%p]::doHandshake InitializeSecurityContext return "
                            "SEC_I_INCOMPLETE_CREDENTIALS",
                            static_cast<void*>(this));
        } else if (err != SSL_ERROR_WANT_READ) {
            unsigned long e = lastError();
            flushToken("doHandshake");
            throwExceptionf("inSSLTransport[%p]::doHandshake security handshake error: 0x%08X\n",
                            static_cast<void*>(this), unsigned(e ? e : unsigned(err)));
        }
        flushToken("doHandshake");
    }
    return consumed;
}

void WinSSLTransport::readStreamSizes()
{
    const SSL_CIPHER* cipher = SSL_get_current_cipher(m_ssl);
    if (!cipher)
        throwExceptionf("WinSSLTransport[%p]::doHandshake error 0x%x reading SECPKG_ATTR_STREAM_SIZES",
                        static_cast<void*>(this), unsigned(lastError()));
    m_sizes = StreamSizes{};
    m_sizes.maximumMessage = 16384;
    m_sizes.buffers = 4;
    if (SSL_version(m_ssl) >= TLS1_3_VERSION) {
        m_sizes.header = kRecordHeader;
        m_sizes.trailer = 17; // tag and inner content type
        m_sizes.blockSize = 1;
    } else if (SSL_CIPHER_is_aead(cipher)) {
        m_sizes.header = kRecordHeader + 8; // explicit nonce
        m_sizes.trailer = 16;
        m_sizes.blockSize = 1;
    } else {
        m_sizes.header = kRecordHeader + 16; // explicit IV
        m_sizes.trailer = 48 + 16;           // MAC and padding
        m_sizes.blockSize = 16;
    }
    LOG_DBG("WinSSLTransport[%p]::doHandshake handshake finished. Stream sizes: header=%u, trailer=%u, block=%u, "
            "maxMessage=%u",
            static_cast<void*>(this), m_sizes.header, m_sizes.trailer, m_sizes.blockSize, m_sizes.maximumMessage);
    uint32_t overhead = m_sizes.header + m_sizes.trailer;
    uint32_t inputNeeded = overhead + m_sizes.maximumMessage;
    m_maxPiece = m_sizes.maximumMessage > overhead ? m_sizes.maximumMessage - overhead : m_sizes.maximumMessage;
    if (inputNeeded > m_maxInputSize) m_maxInputSize = inputNeeded;
}

uint32_t WinSSLTransport::decodeData(uint8_t* data, uint32_t size)
{
    if (m_state != Established) {
        uint32_t consumed = doHandshake(data, size);
        if (m_state == Established) onHandshakeCompleted("WinSSL");
        return consumed;
    }
    uint32_t consumed = 0;
    try {
        while (consumed < size) {
            uint8_t* rec = data + consumed;
            uint32_t len = recordLength(rec, size - consumed);
            if (len == 0) break; // incomplete record
            consumed += len;
            readRecord(rec, len);
            flushToken("decodeData");
            if (m_renegotiate)
                throwExceptionf("WinSSLTransport[%p]::decodeData() - RENEGOTIATE is not supported.",
                                static_cast<void*>(this));
            if (state() == Closed) break;
        }
    } catch (...) {
        // What came before the failing record still goes up.
        m_reader.flush();
        throw;
    }
    m_reader.flush();
    return consumed;
}

void WinSSLTransport::readRecord(uint8_t* record, uint32_t size)
{
    m_io.setWindow(record, size);
    for (;;) {
        uint32_t room = 0;
        uint8_t* area = m_reader.freeArea(room);
        // The library has taken the whole record before it hands out plaintext: without an area
        // above, the record's own bytes hold it.
        int n = area ? SSL_read(m_ssl, area, static_cast<int>(std::min<uint32_t>(room, INT32_MAX)))
                     : SSL_read(m_ssl, record, static_cast<int>(size));
        if (n > 0) {
            if (area)
                m_reader.commit(static_cast<uint32_t>(n));
            else
                m_reader.onNewData(record, static_cast<uint32_t>(n));
            continue;
        }
        int err = SSL_get_error(m_ssl, n);
        m_io.clearWindow();
        if (err == SSL_ERROR_WANT_READ) return;
        unsigned long e = lastError();
        flushToken("decodeData");
        if (err == SSL_ERROR_ZERO_RETURN)
            throw StreamEndException(Utils::format("WinSSLTransport[%p]::decodeData() - context expired.",
                                                   static_cast<void*>(this)));
        if (m_renegotiate)
            throwExceptionf("WinSSLTransport[%p]::decodeData() - RENEGOTIATE is not supported.",
                            static_cast<void*>(this));
        throwExceptionf("WinSSLTransport[%p]::decodeData() - Error 0x%08X returned by DecryptMessage.",
                        static_cast<void*>(this), unsigned(e ? e : unsigned(err)));
    }
}

Utils::Buffer* WinSSLTransport::newBuffer(uint32_t size, uint32_t flags)
{
    if (size > m_maxPiece) return new Utils::Buffer(size, nullptr, flags);
    return new OutBuffer(size, m_sizes.header, m_sizes.trailer, flags);
}

void WinSSLTransport::sendBuffer(Utils::IBuffer* buffer)
{
    if (!buffer) return;
    uint32_t flags = buffer->sendFlags;
    if (auto* out = dynamic_cast<OutBuffer*>(buffer); out && m_maxPiece != 0) {
        encodeAndSend(out);
        buffer = nullptr;
    } else if (m_maxPiece == 0) {
        LOG_FLT("WinSSLTransport[%p] maximum message size is zero, drop buffer", static_cast<void*>(this));
    } else {
        const uint8_t* p = buffer->data();
        uint32_t left = buffer->size();
        while (left > 0) {
            uint32_t piece = std::min(left, m_maxPiece);
            left -= piece;
            auto* out = new OutBuffer(piece, m_sizes.header, m_sizes.trailer, left == 0 ? flags : 0);
            std::memcpy(out->data(), p, piece);
            p += piece;
            encodeAndSend(out);
        }
    }
    if (flags & Utils::IBuffer::BUF_CLOSE_AFTER_SEND) {
        onClosing();
        if (m_lower) m_lower->flushAndClose();
    }
    if (buffer) buffer->release();
}

void WinSSLTransport::encodeAndSend(OutBuffer* out)
{
    if (!m_lower) {
        LOG_PNC("WinSSLTransport[%p]::encodeAndSend - drop data, IOStream is NULL", static_cast<void*>(this));
        out->release();
        return;
    }
    uint32_t n = out->size();
    if (n > 0) {
        int rc = SSL_write(m_ssl, out->data(), static_cast<int>(n));
        if (rc != static_cast<int>(n)) {
            unsigned long e = lastError();
            LOG_PNC("WinSSLTransport[%p]::encodeAndSend eror 0x%08X returned by EncryptMessage, close stream",
                    static_cast<void*>(this), unsigned(e ? e : unsigned(SSL_get_error(m_ssl, rc))));
            out->release();
            m_lower->postClose(true);
            return;
        }
    }
    out->takeEncrypted(m_io.output());
    m_lower->sendBuffer(out);
}

bool WinSSLTransport::checkCertificate()
{
    X509* peer = m_ssl ? SSL_get1_peer_certificate(m_ssl) : nullptr;
    if (!peer)
        throwExceptionf("WinSSLTransport[%p]::checkCertificate - error 0x%x querying remote certificate\n",
                        static_cast<void*>(this), unsigned(lastError()));
    std::unique_ptr<X509, decltype(&X509_free)> holder(peer, &X509_free);

    CertificateCheck::Result r;
    try {
        r = CertificateCheck::verify(peer, SSL_get_peer_cert_chain(m_ssl), m_engine->store(), m_serverName);
    } catch (const std::invalid_argument&) {
        throwExceptionf("WinSSLTransport[%p]::checkCertificate - can't convert CN [%s] to wstring",
                        static_cast<void*>(this), m_serverName.c_str());
    }
    if (!r.ran) {
        LOG_PNC("WinSSLTransport[%p]::checkCertificate - error 0x%x returned by CertGetCertificateChain!",
                static_cast<void*>(this), unsigned(r.error));
        return false;
    }
    if (r.status == CertificateCheck::OK) {
        LOG_DBG("WinSSLTransport[%p]::checkCertificate - certificate verification for [%s] status: %i '%s'",
                static_cast<void*>(this), m_serverName.c_str(), 0, CertificateCheck::statusName(0));
        return true;
    }
    unsigned char* der = nullptr;
    int derSize = i2d_X509(peer, &der);
    uint32_t size = derSize > 0 ? uint32_t(derSize) : 0;
    LOG_WRN("WinSSLTransport[%p]::checkCertificate - certificate verification for [%s] status: %i '%s' (crt size: %u)",
            static_cast<void*>(this), m_serverName.c_str(), static_cast<int32_t>(r.status),
            CertificateCheck::statusName(r.status), size);
    auto data = makeRef<SSLCertificate::Data>(der, size);
    OPENSSL_free(der);
    return m_engine->certificates().check(data, m_serverName);
}

namespace {

std::string calcCertificateFingerprint(SSL* ssl, uint32_t attribute)
{
    X509* cert = nullptr;
    if (ssl)
        cert = attribute == WinSSLTransport::kRemoteCertContext ? SSL_get0_peer_certificate(ssl)
                                                                : SSL_get_certificate(ssl);
    if (!cert) {
        LOG_FLT("calcCertificateFingerprint[%u] - error 0x%x querying certificate", attribute, unsigned(lastError()));
        return {};
    }
    std::string fp = CertificateCheck::sha1Fingerprint(cert);
    if (fp.empty())
        LOG_FLT("calcCertificateFingerprint[%u] - Can't calculate fingerprint hash for certificate. Erroro: 0x%08X",
                attribute, unsigned(lastError()));
    return fp;
}

} // namespace

std::string WinSSLTransport::peerCertificateFingerprint()
{
    return calcCertificateFingerprint(m_ssl, kRemoteCertContext);
}

std::string WinSSLTransport::localCertificateFingerprint()
{
    return calcCertificateFingerprint(m_ssl, kLocalCertContext);
}

#include "SSL/SSLTransport.h"

#include "Exception.h"
#include "Log/Log.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>

SSLTransport::SSLTransport(ASIO::EventLoop& loop, Protocols::IProtocol* upperProtocol, const char* serverName)
    : ASIO::IOTransport(loop, "SSLTransport", upperProtocol),
      m_input(4096),
      m_serverName(serverName ? serverName : ""),
      m_reader(this)
{
    m_input.resize(0);
}

SSLTransport::~SSLTransport() = default;

bool SSLTransport::setPinnedFingerprint(const std::string& sha1Hex)
{
    if (sha1Hex.size() != 40) return false;
    std::string pin;
    pin.reserve(40);
    for (char c : sha1Hex) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        pin.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    m_pinnedFingerprint = std::move(pin);
    return true;
}

void SSLTransport::onConnected(ASIO::IOStream* stream)
{
    ASIO::IOTransport::onConnected(stream);
    stream->readMode = ASIO::IOStream::ReadSome;
    stream->requestData(m_input.data(), m_input.getCapacity());
}

bool SSLTransport::onDataReceived(ASIO::IOStream* stream, uint8_t*& data, uint32_t& size)
{
    (void)stream;
    m_input.resize(m_input.size() + size);
    // A read that filled the buffer leaves more behind in the socket: read more at once next time
    // (by quarters, up to the maximum input size), whether or not it ended inside a record.
    const bool filled = m_input.size() == m_input.getCapacity();
    auto grow = [this] {
        uint32_t cap = m_input.getCapacity();
        if (cap < m_maxInputSize) m_input.ensureCapacity(std::min(cap + cap / 4, m_maxInputSize));
    };
    uint32_t consumed = 0;
    for (;;) {
        uint32_t used = m_input.size();
        uint32_t n = decodeData(m_input.data() + consumed, used - consumed);
        consumed += n;
        if (consumed > used)
            throwExceptionf("SSLTransport::onDataReceived() - process more bytes then read (%u of %u)", consumed, used);
        if (consumed == used) {
            m_input.resize(0);
            if (filled) grow();
            data = m_input.data();
            size = m_input.getCapacity();
            return true;
        }
        if (n != 0) continue;

        // An incomplete record: keep its bytes at the start and read on behind them.
        m_input.lshift(consumed);
        if (m_input.size() == m_input.getCapacity()) {
            uint32_t cap = m_input.getCapacity();
            if (cap >= m_maxInputSize)
                throwExceptionf("SSLTransport[%p]::onDataReceived() - read buffer is full (%u bytes)",
                                static_cast<void*>(this), cap);
            LOG_DBG("SSLTransport[%p] increase buffer (%u) on 25%% ...", static_cast<void*>(this), cap);
            grow();
        } else if (filled) {
            grow();
        }
        data = m_input.data() + m_input.size();
        size = m_input.getCapacity() - m_input.size();
        return true;
    }
}

void SSLTransport::onHandshakeCompleted(const char* protocolName)
{
    LOG_INF("SSLTransport[%p] - SSL handshake completed, protocol: %s", static_cast<void*>(this), protocolName);
    if (!m_serverName.empty()) {
        if (!checkCertificate())
            throwExceptionf("SSLTransport[%p] - certificate verification failed for [%s].", static_cast<void*>(this),
                            m_serverName.c_str());
    } else {
        LOG_DG2("SSLTransport[%p] - don't verify certificate for empty CN", static_cast<void*>(this));
        if (m_pinnedFingerprint.empty())
            throwExceptionf("SSLTransport[%p] - no server name and no pinned certificate, refuse connection.",
                            static_cast<void*>(this));
    }
    if (!m_pinnedFingerprint.empty()) {
        std::string peer = peerCertificateFingerprint();
        if (peer != m_pinnedFingerprint)
            throwExceptionf("SSLTransport[%p] - certificate fingerprint [%s] is not the pinned one.",
                            static_cast<void*>(this), peer.c_str());
    }
    m_handshakeDone = true;
    sslOnConnected();
}

void SSLTransport::sslOnConnected()
{
    if (state() == Closed) {
        LOG_FLT("SSLTransport[%p]::sslOnConnected() - transport was closed", static_cast<void*>(this));
        return;
    }
    try {
        ASIO::IOStream::onConnected();
        return;
    } catch (const Exception& e) {
        LOG_FLT("SSLTransport[%p]::sslOnConnected() - %s", static_cast<void*>(this), e.what());
    } catch (const std::exception& e) {
        LOG_FLT("SSLTransport[%p]::sslOnConnected() %s", static_cast<void*>(this), e.what());
    } catch (...) {
        LOG_FLT("SSLTransport[%p]::sslOnConnected() UNKNOWN", static_cast<void*>(this));
    }
    close();
}

void SSLTransport::requestData(uint8_t* data, uint32_t size)
{
    uint32_t c = takeReturnedData(data, size);
    if (c > 0) {
        LOG_IO2("%s[%p]::requestData re-read %u returned bytes to %p ...", m_name, static_cast<void*>(this), c,
                static_cast<void*>(data));
        if (c == size || readMode == ReadSome) {
            auto self = std::static_pointer_cast<SSLTransport>(ptr());
            boost::asio::post(ioContext(), [self, data, c] { self->iosReturnDataReaded(data, c); });
            return;
        }
        LOG_PNC("SSLTransport::requestData() - untested CASE");
        data += c;
        size -= c;
    }
    m_reader.requestData(data, size);
    onReadRequested();
}

void SSLTransport::iosReturnDataReaded(uint8_t* data, uint32_t size)
{
    if (state() == Closed) {
        LOG_FLT("SSLTransport[%p]::iosReturnDataReaded() - transport was closed", static_cast<void*>(this));
        return;
    }
    try {
        if (ASIO::IOStream::onDataReceived(data, size)) requestData(data, size);
        return;
    } catch (const std::exception& e) {
        LOG_FLT("SSLTransport[%p]::iosReturnDataReaded() - %s", static_cast<void*>(this), e.what());
    } catch (...) {
        LOG_FLT("SSLTransport[%p]::iosReturnDataReaded() - UNKNOWN", static_cast<void*>(this));
    }
    close();
}

void SSLTransport::returnData(const uint8_t* data, uint32_t size)
{
    ASIO::IOStream::returnData(data, size);
}

void SSLTransport::close()
{
    if (state() == Closed) {
        LOG_DBG("OpenSSLTransport[%p]::close() - already closed", static_cast<void*>(this));
        return;
    }
    if (m_lower && m_lower->state() != Closed) {
        onClosing();
        m_lower->flushAndClose();
        return;
    }
    LOG_DBG("OpenSSLTransport[%p]::close() - close now", static_cast<void*>(this));
    ASIO::IOStream::close();
}

void SSLTransport::attachToConnectedStream(const std::shared_ptr<SSLTransport>& transport,
                                           const std::shared_ptr<ASIO::IOStream>& stream)
{
    stream->setProtocol(transport.get());
    boost::asio::post(transport->ioContext(), [transport, stream] {
        uint32_t s = stream->state();
        if (s != Connected && s != Flushing) return;
        try {
            transport->onConnected(stream.get());
        } catch (const std::exception& e) {
            stream->reportIOError(CONNECT, ASIO::Error(e.what(), ASIO::Error::kGeneric));
        } catch (...) {
            stream->reportIOError(CONNECT, ASIO::Error("UNKNOWN", ASIO::Error::kGeneric));
        }
    });
}

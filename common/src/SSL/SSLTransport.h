#pragma once
// SSLTransport: the engine-neutral TLS layer of a transport chain. Collects the encrypted bytes
// from the stream below, feeds them to the engine (decodeData), hands plaintext to the protocol
// above through a ReadBuffer, has the server certificate judged when the handshake is done, and
// only then tells the protocol above it is connected. A transport without a server name must be
// given a pinned certificate fingerprint: it never connects upwards unchecked.
// Owned like every IOTransport (self reference until release()). Thread: the chain's event loop.
#include "ASIO/IOTransport.h"
#include "ASIO/ReadBuffer.h"
#include "Utils/Buffer.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

class SSLTransport : public ASIO::IOTransport {
public:
    SSLTransport(ASIO::EventLoop& loop, Protocols::IProtocol* upperProtocol, const char* serverName);
    ~SSLTransport() override;

    using ASIO::IOTransport::close;
    using ASIO::IOTransport::onConnected;
    using ASIO::IOTransport::onDataReceived;

    // Stream side (towards the protocol above).
    void requestData(uint8_t* data, uint32_t size) override;
    // Pushed-back bytes are kept and read again first.
    void returnData(const uint8_t* data, uint32_t size) override;
    void close() override;

    // Supplied by the engine.
    // Decodes from the start of data; returns the bytes consumed (0: an incomplete record).
    virtual uint32_t decodeData(uint8_t* data, uint32_t size) = 0;
    // Accept (true) or reject the server certificate for the server name.
    virtual bool checkCertificate() = 0;
    // Before the stream below is flushed and closed.
    virtual void onClosing() {}
    // After each read request of the protocol above.
    virtual void onReadRequested() {}
    virtual std::string localCertificateFingerprint() = 0;
    virtual std::string peerCertificateFingerprint() = 0;

    // Protocol side (towards the stream below).
    void onConnected(ASIO::IOStream* stream) override;
    bool onDataReceived(ASIO::IOStream* stream, uint8_t*& data, uint32_t& size) override;

    // Upgrades a stream that is already connected: the transport becomes its protocol and the
    // handshake starts on the loop. The caller has taken the stream's former protocol off it.
    static void attachToConnectedStream(const std::shared_ptr<SSLTransport>& transport,
                                        const std::shared_ptr<ASIO::IOStream>& stream);

    // Expects the server certificate to have this SHA-1 fingerprint (40 hexadecimal digits, any
    // case); checked after the handshake, before the protocol above is told. Required when the
    // transport has no server name. False for a text that is not a fingerprint.
    bool setPinnedFingerprint(const std::string& sha1Hex);

    // Raises the most ciphertext read from the stream below at once (64 KiB by default) to bytes,
    // so that a fast bulk transfer is read and decrypted in fewer wake-ups.
    void setMaxInputSize(uint32_t bytes) noexcept { m_maxInputSize = std::max(bytes, m_maxInputSize); }

    const std::string& serverName() const noexcept { return m_serverName; }
    bool handshakeDone() const noexcept { return m_handshakeDone; }
    uint32_t maxInputSize() const noexcept { return m_maxInputSize; }
    uint32_t inputCapacity() const noexcept { return m_input.getCapacity(); }

protected:
    // The engine calls it once its handshake is established.
    void onHandshakeCompleted(const char* protocolName);

    Utils::Buffer m_input;
    uint32_t m_maxInputSize = 65536;
    std::string m_serverName;
    ASIO::ReadBuffer m_reader;
    bool m_handshakeDone = false;

private:
    void sslOnConnected();
    void iosReturnDataReaded(uint8_t* data, uint32_t size);

    std::string m_pinnedFingerprint;
};

#pragma once
// WinSSLTransport: the TLS engine of the system, an SSLTransport that runs the client handshake,
// decryption and encryption through an OpenSSL SSL object over a RecordIO. Records are handed to
// the library whole, read in place from the input buffer (an incomplete record waits there), and
// decrypted straight into the area the protocol above asked for when it has one. Plaintext
// written into an OutBuffer from newBuffer is sent as one record, in the same buffer object.
// Thread: the chain's event loop.
#include "SSL/RecordIO.h"
#include "SSL/SSLTransport.h"
#include "Utils/Buffer.h"
#include "Utils/IBuffer.h"

#include <openssl/ossl_typ.h>

#include <cstdint>
#include <string>

class SSLEngine;

class WinSSLTransport : public SSLTransport {
public:
    enum HandshakeState : uint32_t { NotStarted = 0, Handshaking = 1, Established = 2 };

    // Attribute numbers of the certificate queries (log lines of the fingerprints).
    static constexpr uint32_t kRemoteCertContext = 0x53;
    static constexpr uint32_t kLocalCertContext = 0x54;

    struct StreamSizes {
        uint32_t header = 0;
        uint32_t trailer = 0;
        uint32_t maximumMessage = 0;
        uint32_t buffers = 0;
        uint32_t blockSize = 0;
    };

    // A buffer with room for a record header before and a trailer after the plaintext.
    class OutBuffer : public Utils::Buffer {
    public:
        OutBuffer(uint32_t size, uint32_t headerSize, uint32_t trailerSize, uint32_t flags);

        const uint8_t* data() const override;
        uint32_t size() const override;
        uint8_t* data() override;
        uint32_t size() override;
        void resize(uint32_t n) override;

        uint32_t headerSize() const noexcept { return m_header; }
        uint32_t trailerSize() const noexcept { return m_trailer; }
        // Takes the encrypted bytes of from (by swapping storage: from keeps the plaintext's,
        // emptied); the buffer is then sent as it is.
        void takeEncrypted(Utils::Buffer& from);

    private:
        uint32_t m_header;
        uint32_t m_trailer;
    };

    // A handshake token the library wrote, sent to the stream below as it is. Releasing it frees
    // the token's bytes (logged at MA2).
    class SSPIContextBuffer : public Utils::IBuffer {
    public:
        // Takes the token's bytes; token is left empty.
        explicit SSPIContextBuffer(Utils::Buffer& token);

        const uint8_t* data() const override { return m_token.data(); }
        uint32_t size() const override { return m_token.size(); }
        void release() override;

    private:
        Utils::Buffer m_token;
    };

    WinSSLTransport(SSLEngine* engine, ASIO::EventLoop& loop, Protocols::IProtocol* upperProtocol,
                    const char* serverName);
    ~WinSSLTransport() override;

    using SSLTransport::close;
    using SSLTransport::onConnected;
    using SSLTransport::onDataReceived;

    void sendBuffer(Utils::IBuffer* buffer) override;
    Utils::Buffer* newBuffer(uint32_t size, uint32_t flags) override;
    uint32_t decodeData(uint8_t* data, uint32_t size) override;
    bool checkCertificate() override;
    void onClosing() override {}
    std::string localCertificateFingerprint() override;
    std::string peerCertificateFingerprint() override;
    void onConnected(ASIO::IOStream* stream) override;

    uint32_t handshakeState() const noexcept { return m_state; }
    const StreamSizes& streamSizes() const noexcept { return m_sizes; }
    // The largest plaintext piece of one record; 0 before the handshake is done.
    uint32_t maxPlaintextPiece() const noexcept { return m_maxPiece; }

    // Length of the TLS record at the start of data, 0 when it is not complete yet; bytes that
    // are no record header count whole (the library then reports the error).
    static uint32_t recordLength(const uint8_t* data, uint32_t size);

private:
    void initCreds();
    void startHandshake();
    uint32_t doHandshake(uint8_t* data, uint32_t size);
    // Decrypts the record in the window into the protocol above (in place over the record when it
    // has no area); throws on a library error.
    void readRecord(uint8_t* record, uint32_t size);
    void readStreamSizes();
    // Sends what the library wrote as one token; false without a stream below.
    bool flushToken(const char* where);
    void encodeAndSend(OutBuffer* out);
    static void onMessage(int writeP, int version, int contentType, const void* buf, size_t len, SSL* ssl, void* arg);

    SSLEngine* m_engine;
    SSL* m_ssl = nullptr;
    RecordIO m_io; // the record the library reads next and what it wrote
    StreamSizes m_sizes;
    uint32_t m_maxPiece = 0;
    uint32_t m_state = NotStarted;
    bool m_renegotiate = false;
};

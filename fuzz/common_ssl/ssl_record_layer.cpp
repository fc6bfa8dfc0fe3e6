// The engine-neutral TLS layer (SSLTransport) over a stand-in engine that needs no handshake
// crypto, so that thousands of inputs a second reach what the layer itself decides: the read
// buffer that keeps incomplete records and grows, the plaintext handed up through the read
// buffer in the areas the protocol above asks for, and the judgement once the handshake is done:
// the certificate verdict, the server name, the pinned fingerprint (right, wrong, malformed) and
// the refusal of a transport with neither. The stand-in engine frames records with the real
// engine's record reader; a handshake record whose first body byte is 20 (Finished) ends the
// handshake, application data records carry their body as plaintext, an alert ends the session.
//
// Input: a judgement byte (bit 0: no server name; bit 1: a fingerprint is pinned; bit 2: the
// pinned one is the server's; bit 3: the pin text is not a fingerprint; bit 4: the certificate
// verdict is accept), a setup byte (bit 1: the protocol above reads exact counts; bits 2-4: its
// area size; bits 5-7: the read size below), then the bytes from the server.
#include "FuzzLog.h"
#include "ASIO/EventLoop.h"
#include "Exception.h"
#include "Protocols/IProtocol.h"
#include "SSL/SSLTransport.h"
#include "SSL/WinSSLTransport.h"
#include "TestSupport/StubStream.h"
#include "Utils/IBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kPeerPrint = "00112233445566778899AABBCCDDEEFF00112233";

class StandInEngine : public SSLTransport {
public:
    StandInEngine(ASIO::EventLoop& loop, Protocols::IProtocol* upper, const char* name, bool accept)
        : SSLTransport(loop, upper, name), m_accept(accept)
    {}

    uint32_t decodeData(uint8_t* data, uint32_t size) override
    {
        uint32_t consumed = 0;
        while (consumed < size) {
            uint8_t* rec = data + consumed;
            const uint32_t len = WinSSLTransport::recordLength(rec, size - consumed);
            if (len == 0) break; // incomplete: kept for later
            consumed += len;
            if (len < 5 || rec[0] < 20 || rec[0] > 24 || rec[1] != 3) throwException("StandInEngine - not a record");
            if (rec[0] == 21) throwException("StandInEngine - alert");
            if (!handshakeDone()) {
                if (rec[0] == 22 && len > 5 && rec[5] == 20) {
                    onHandshakeCompleted("stand-in");
                    return consumed;
                }
                continue;
            }
            if (rec[0] == 23) deliver(rec + 5, len - 5);
            if (state() == Closed) break;
        }
        m_reader.flush();
        return consumed;
    }
    // What the protocol above sends goes below as it is.
    void sendBuffer(Utils::IBuffer* buffer) override
    {
        if (m_lower)
            m_lower->sendBuffer(buffer);
        else
            buffer->release();
    }
    bool checkCertificate() override { return m_accept; }
    std::string localCertificateFingerprint() override { return {}; }
    std::string peerCertificateFingerprint() override { return kPeerPrint; }

private:
    // As the real engine hands up what it decrypted: into the free area above, else as new data.
    void deliver(const uint8_t* p, uint32_t n)
    {
        while (n > 0) {
            uint32_t room = 0;
            uint8_t* area = m_reader.freeArea(room);
            if (!area || room == 0) {
                m_reader.onNewData(p, n);
                return;
            }
            const uint32_t k = std::min(room, n);
            std::memcpy(area, p, k);
            m_reader.commit(k);
            p += k;
            n -= k;
        }
    }

    bool m_accept;
};

// The protocol above: reads areas of one size and touches every byte.
class Upper : public Protocols::IProtocol {
public:
    Upper(uint32_t areaSize, uint32_t mode) : m_area(areaSize ? areaSize : 1), m_size(areaSize), m_mode(mode) {}
    void onConnected(ASIO::IOStream* stream) override
    {
        IProtocol::onConnected(stream);
        stream->readMode = m_mode;
        stream->requestData(m_area.data(), m_size);
    }
    bool onDataReceived(ASIO::IOStream*, uint8_t*& data, uint32_t& size) override
    {
        for (uint32_t i = 0; i < size; ++i) sum += data[i];
        data = m_area.data();
        size = m_size;
        return true;
    }
    uint32_t sum = 0;

private:
    std::vector<uint8_t> m_area;
    uint32_t m_size;
    uint32_t m_mode;
};

// One loop for every input; each input runs it until nothing is left.
ASIO::EventLoop& loop()
{
    static ASIO::EventLoop* l = new ASIO::EventLoop(false);
    return *l;
}

constexpr uint32_t kAreaSizes[8] = {1, 7, 100, 512, 4096, 16384, 20000, 65536};
constexpr size_t kChunks[8] = {1, 5, 100, 1000, 4096, 16389, 70000, SIZE_MAX};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size < 2) return 0;
    const uint8_t judge = data[0];
    const uint8_t setup = data[1];
    data += 2;
    size -= 2;
    auto* upper =
        new Upper(kAreaSizes[(setup >> 2) & 7], (setup & 2) ? ASIO::IOStream::ReadExact : ASIO::IOStream::ReadSome);
    auto* transport = new StandInEngine(loop(), upper, (judge & 1) ? "" : "fuzz.example", (judge & 0x10) != 0);
    if (judge & 2) {
        std::string pin = (judge & 4) ? kPeerPrint : "FFEEDDCCBBAA99887766554433221100FFEEDDCC";
        if (judge & 8) pin[7] = 'g';
        std::transform(pin.begin(), pin.end(), pin.begin(), [](char c) { return char(c | 0x20); }); // any case
        (void)transport->setPinnedFingerprint(pin);
    }
    auto bottom = std::make_shared<TestSupport::StubStream>("FuzzStream", transport, &loop().ioContext());
    try {
        bottom->onConnected();
        // Reads of a byte only for short inputs: a long one would spend its time in the framing.
        size_t chunk = kChunks[(setup >> 5) & 7];
        if (chunk == 1 && size > 2048) chunk = 97;
        bottom->feed(data, size, chunk);
    } catch (const std::exception& e) {
        bottom->reportIOError(ASIO::IOStream::READ, ASIO::Error(e.what(), -1));
    }
    loop().ioContext().restart();
    loop().ioContext().poll();
    bottom->close();
    loop().ioContext().restart();
    loop().ioContext().poll();
    return 0;
}

#include "SSL/WinSSLTransport.h"

#include "ASIO/EventLoop.h"
#include "Exception.h"
#include "SSL/CertificateCheck.h"
#include "SSL/ChainTestSupport.h"
#include "SSL/SSLEngine.h"
#include "SSL/TestCerts.h"
#include "SSL/TestTLSServer.h"
#include "Utils/Buffer.h"
#include "TestSupport/LogCapture.h"

#include <openssl/pem.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using TestSupport::MemStream;
using TestUtil::RecordingProtocol;
using TestUtil::TestTLSServer;

namespace {

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::string fingerprintOf(const std::string& pemFile)
{
    FILE* f = std::fopen(pemFile.c_str(), "r");
    if (!f) return {};
    X509* x = PEM_read_X509(f, nullptr, nullptr, nullptr);
    std::fclose(f);
    std::string fp = CertificateCheck::sha1Fingerprint(x);
    X509_free(x);
    return fp;
}

// Lengths of the TLS records in one buffer, or an empty list when it is not made of whole records.
std::vector<uint32_t> records(const std::string& bytes)
{
    std::vector<uint32_t> out;
    size_t pos = 0;
    while (pos + 5 <= bytes.size()) {
        uint32_t len = (uint8_t(bytes[pos + 3]) << 8) | uint8_t(bytes[pos + 4]);
        if (pos + 5 + len > bytes.size()) return {};
        out.push_back(len);
        pos += 5 + len;
    }
    return pos == bytes.size() ? out : std::vector<uint32_t>{};
}

// Lets a test lower the input limit once connected.
class SmallInputTransport : public WinSSLTransport {
public:
    using WinSSLTransport::WinSSLTransport;
    void setMaxInput(uint32_t n) { m_maxInputSize = n; }
};

class WinSSLTransportTest : public ::testing::Test {
protected:
    void SetUp() override { TestCerts::requireTrustedCA(); }

    void TearDown() override { TestUtil::closeAndDrain(ctx(), mem); }

    boost::asio::io_context& ctx() { return loop.ioContext(); }

    // Builds upper protocol, transport and memory stream, and connects the stream.
    template <class T = WinSSLTransport>
    T* build(const char* name, const std::string& leaf, int maxVersion = 0, uint32_t chunk = 0, bool connectNow = true)
    {
        server = std::make_unique<TestTLSServer>(TestCerts::get().chain(leaf), TestCerts::get().key(leaf), maxVersion);
        auto* t = new T(SSLEngine::instance(), loop, new RecordingProtocol(rec), name);
        transport = t;
        mem = MemStream::create(ctx(), t);
        mem->chunkSize = chunk;
        mem->onSent = [this](const std::string& bytes) {
            server->feed(bytes);
            if (afterServerFeed) afterServerFeed();
            std::string out = server->takeOutput();
            if (!out.empty()) mem->inject(out);
        };
        if (connectNow) mem->connect();
        return t;
    }

    void serverSend(const std::string& text)
    {
        server->write(text);
        mem->inject(server->takeOutput());
    }

    bool connected()
    {
        return TestUtil::pumpUntil(ctx(), [this] { return rec->connected > 0 || !rec->errors.empty(); }) &&
               rec->connected > 0;
    }
    bool failed()
    {
        return TestUtil::pumpUntil(ctx(), [this] { return !rec->errors.empty(); });
    }
    std::string firstError() const { return rec->errors.empty() ? std::string() : rec->errors[0].second; }

    ASIO::EventLoop loop{false};
    std::shared_ptr<RecordingProtocol::Log> rec = std::make_shared<RecordingProtocol::Log>();
    std::unique_ptr<TestTLSServer> server;
    std::shared_ptr<MemStream> mem;
    WinSSLTransport* transport = nullptr;
    std::function<void()> afterServerFeed;
};

struct HandshakeCase {
    int maxVersion;
    uint32_t chunk;
};

class HandshakeTest : public WinSSLTransportTest, public ::testing::WithParamInterface<HandshakeCase> {};

TEST_P(HandshakeTest, ConnectsUpwardsOnlyAfterHandshakeAndCarriesDataBothWays)
{
    auto* t = build("localhost", "good", GetParam().maxVersion, GetParam().chunk);
    EXPECT_EQ(t->handshakeState(), WinSSLTransport::Handshaking);
    EXPECT_EQ(rec->connected, 0);
    ASSERT_TRUE(connected()) << firstError();
    EXPECT_TRUE(t->handshakeDone());
    EXPECT_EQ(t->handshakeState(), WinSSLTransport::Established);
    EXPECT_EQ(rec->stream, t);
    EXPECT_GT(t->maxPlaintextPiece(), 16000u);
    EXPECT_LT(t->maxPlaintextPiece(), 16384u);

    t->send("ping", 4, 0);
    EXPECT_EQ(server->received, "ping");
    serverSend("pong");
    ASSERT_TRUE(TestUtil::pumpUntil(ctx(), [this] { return rec->received == "pong"; })) << rec->received;
    EXPECT_TRUE(rec->errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Flights, HandshakeTest,
                         ::testing::Values(HandshakeCase{0, 0}, HandshakeCase{TLS1_2_VERSION, 0},
                                           // The server's first flight one byte at a time.
                                           HandshakeCase{0, 1}, HandshakeCase{TLS1_2_VERSION, 1}, HandshakeCase{0, 7}));

TEST_F(WinSSLTransportTest, ServerNameGoesIntoSNIExceptForIPLiterals)
{
    struct {
        const char* name;
        const char* sni;
    } cases[] = {{"localhost", "localhost"}, {"127.0.0.1", ""}};
    for (const auto& c : cases) {
        rec = std::make_shared<RecordingProtocol::Log>();
        build(c.name, "good");
        ASSERT_TRUE(connected()) << c.name << ": " << firstError();
        EXPECT_EQ(server->serverName(), c.sni) << c.name;
        TearDown();
    }
}

TEST_F(WinSSLTransportTest, ServerBelowTLS12IsRefused)
{
    build("localhost", "good", TLS1_1_VERSION);
    ASSERT_TRUE(failed());
    EXPECT_EQ(rec->connected, 0);
    EXPECT_TRUE(contains(firstError(), "::doHandshake security handshake error: 0x")) << firstError();
}

TEST_F(WinSSLTransportTest, DataInTheReadOfTheLastHandshakeMessageComesAfterConnect)
{
    int connectedWhenData = -1;
    afterServerFeed = [this, &connectedWhenData] {
        if (server->established() && server->received.empty() && connectedWhenData < 0) {
            server->write("early data");
            connectedWhenData = 0;
        }
    };
    build("localhost", "good", TLS1_2_VERSION);
    ASSERT_TRUE(TestUtil::pumpUntil(ctx(), [this] { return rec->received == "early data" || !rec->errors.empty(); }))
        << firstError();
    EXPECT_EQ(rec->connected, 1);
    EXPECT_EQ(rec->received, "early data");
}

TEST_F(WinSSLTransportTest, RecordsOfOneReadGoUpTogetherAndInOrder)
{
    struct Case {
        std::vector<std::string> records;
        int deliveries; // the protocol above reads 1024 bytes at a time
    };
    const Case cases[] = {
        {{"one", "two", "three"}, 1},
        {{std::string(1000, 'a'), std::string(1000, 'b'), std::string(1000, 'c')}, 3},
    };
    for (const Case& k : cases) {
        rec = std::make_shared<RecordingProtocol::Log>();
        build("localhost", "good");
        ASSERT_TRUE(connected()) << firstError();
        std::string all, wire;
        for (const std::string& r : k.records) {
            server->write(r);
            wire += server->takeOutput();
            all += r;
        }
        ASSERT_EQ(records(wire).size(), k.records.size());
        mem->inject(wire);
        auto arrived = [&] { return rec->received.size() == all.size() || !rec->errors.empty(); };
        ASSERT_TRUE(TestUtil::pumpUntil(ctx(), arrived)) << firstError();
        EXPECT_EQ(rec->received, all);
        EXPECT_EQ(rec->deliveries, k.deliveries);
        TestUtil::closeAndDrain(ctx(), mem);
    }
}

struct RejectCase {
    const char* leaf;
    const char* name;
    const char* status; // in the WRN line, or null when none is expected
};

class RejectTest : public WinSSLTransportTest, public ::testing::WithParamInterface<RejectCase> {};

TEST_P(RejectTest, BadCertificateEndsTheConnectionBeforeTheProtocolAboveSeesIt)
{
    TestSupport::LogCapture log;
    build(GetParam().name, GetParam().leaf);
    ASSERT_TRUE(failed());
    EXPECT_EQ(rec->connected, 0);
    EXPECT_EQ(rec->errors[0].first, ASIO::IOStream::READ);
    EXPECT_TRUE(contains(firstError(), std::string("certificate verification failed for [") + GetParam().name + "]."))
        << firstError();
    bool found = false;
    for (const auto& line : log.texts(Log::WRN))
        found = found || (contains(line, GetParam().status) && contains(line, "(crt size: "));
    EXPECT_TRUE(found) << GetParam().status;
    EXPECT_TRUE(TestUtil::pumpUntil(ctx(), [this] { return rec->disconnected == 1; }));
}

INSTANTIATE_TEST_SUITE_P(
    Leaves, RejectTest,
    ::testing::Values(RejectCase{"wrongname", "localhost", "status: -2146762481 'CERT_E_CN_NO_MATCH'"},
                      RejectCase{"good", "127.0.0.2", "status: -2146762481 'CERT_E_CN_NO_MATCH'"},
                      RejectCase{"expired", "localhost", "status: -2146762495 'CERT_E_EXPIRED'"},
                      RejectCase{"rogueleaf", "localhost", "status: -2146762487 'CERT_E_UNTRUSTEDROOT'"}));

// The engine's store fails every issuer lookup while it lives.
class FailingIssuerLookup {
public:
    FailingIssuerLookup() : m_store(SSLEngine::instance()->store()), m_saved(X509_STORE_get_get_issuer(m_store))
    {
        X509_STORE_set_get_issuer(m_store, [](X509**, X509_STORE_CTX*, X509*) { return -1; });
    }
    ~FailingIssuerLookup() { X509_STORE_set_get_issuer(m_store, m_saved); }

private:
    X509_STORE* m_store;
    X509_STORE_CTX_get_issuer_fn m_saved;
};

TEST_F(WinSSLTransportTest, ChainThatCannotBeBuiltIsRejectedWithItsError)
{
    TestSupport::LogCapture log;
    {
        FailingIssuerLookup failing;
        build("localhost", "good");
        ASSERT_TRUE(failed());
    }
    EXPECT_EQ(rec->connected, 0);
    EXPECT_TRUE(contains(firstError(), "certificate verification failed for [localhost].")) << firstError();
    std::string line;
    for (const auto& l : log.texts(Log::PNC))
        if (contains(l, "returned by CertGetCertificateChain!")) line = l;
    // X509_V_ERR_STORE_LOOKUP (70), not an empty error.
    EXPECT_TRUE(contains(line, "::checkCertificate - error 0x46 returned by CertGetCertificateChain!")) << line;
}

TEST_F(WinSSLTransportTest, IPLiteralMatchesAnIPAddressEntry)
{
    build("127.0.0.1", "iponly");
    EXPECT_TRUE(connected()) << firstError();
}

TEST_F(WinSSLTransportTest, SameSelfSignedCertificateTwiceIsMarkedAndFailsBothTimes)
{
    TestSupport::LogCapture log;
    for (int round = 0; round < 2; ++round) {
        rec = std::make_shared<RecordingProtocol::Log>();
        build("localhost", "selfsigned");
        ASSERT_TRUE(failed());
        EXPECT_EQ(rec->connected, 0);
        TearDown();
    }
    auto lines = log.texts(Log::INF);
    int fresh = 0, marked = 0;
    for (const auto& l : lines) {
        fresh += l == "Found new bad SSL certificate: localhost";
        marked += l == "Have negative mark for bad SSL certificate: localhost";
    }
    EXPECT_EQ(fresh, 1);
    EXPECT_EQ(marked, 1);
}

struct PinCase {
    const char* pin; // "good" for the server's fingerprint
    bool connects;
    const char* error;
};

class PinTest : public WinSSLTransportTest, public ::testing::WithParamInterface<PinCase> {};

TEST_P(PinTest, TransportWithoutServerNameNeedsTheRightPinnedFingerprint)
{
    auto* t = build("", "selfsigned", 0, 0, false);
    std::string pin = GetParam().pin;
    if (pin == "good") {
        pin = fingerprintOf(TestCerts::get().cert("selfsigned"));
        for (char& c : pin) c = char(std::tolower(c)); // any case
    }
    if (!pin.empty()) {
        ASSERT_TRUE(t->setPinnedFingerprint(pin));
    }
    mem->connect();
    if (GetParam().connects) {
        EXPECT_TRUE(connected()) << firstError();
        return;
    }
    ASSERT_TRUE(failed());
    EXPECT_EQ(rec->connected, 0);
    EXPECT_TRUE(contains(firstError(), GetParam().error)) << firstError();
}

INSTANTIATE_TEST_SUITE_P(
    Pins, PinTest,
    ::testing::Values(PinCase{"good", true, ""}, PinCase{"", false, "no server name and no pinned certificate"},
                      PinCase{"0123456789ABCDEF0123456789ABCDEF01234567", false, "is not the pinned one"}));

TEST_F(WinSSLTransportTest, PinnedFingerprintMustBeFortyHexDigits)
{
    auto* t = build("localhost", "good", 0, 0, false);
    EXPECT_FALSE(t->setPinnedFingerprint("0123"));
    EXPECT_FALSE(t->setPinnedFingerprint(std::string(39, 'A') + "G"));
    EXPECT_TRUE(t->setPinnedFingerprint(std::string(40, 'a')));
}

TEST_F(WinSSLTransportTest, RecordLargerThanTheInputBufferGrowsItByQuarters)
{
    auto* t = build("localhost", "good");
    ASSERT_TRUE(connected()) << firstError();
    EXPECT_EQ(t->inputCapacity(), 8192u);
    std::string big(16000, 'x');
    for (size_t i = 0; i < big.size(); ++i) big[i] = char('a' + i % 26);
    serverSend(big);
    ASSERT_TRUE(TestUtil::pumpUntil(ctx(), [&] { return rec->received.size() == big.size() || !rec->errors.empty(); }))
        << firstError();
    EXPECT_EQ(rec->received, big);
    // 8192 -> 10240 -> 12800 -> 16000 -> 20000
    EXPECT_EQ(t->inputCapacity(), 20000u);
}

// Reads that fill the input buffer grow it by quarters up to the maximum input size: 64 KiB, or
// what setMaxInputSize raised it to (a bulk download reads and decrypts more per wake-up).
TEST_F(WinSSLTransportTest, FullReadsGrowTheInputUpToTheMaximumSet)
{
    const struct {
        uint32_t raiseTo; // 0: the default
        uint32_t lowest, highest;
    } cases[] = {{0, 65536, 65536}, {262144, 65537, 262144}};
    for (const auto& c : cases) {
        rec = std::make_shared<RecordingProtocol::Log>();
        auto* t = build("localhost", "good");
        if (c.raiseTo) t->setMaxInputSize(c.raiseTo);
        ASSERT_TRUE(connected()) << firstError();
        std::string all, wire;
        for (int i = 0; i < 64; ++i) {
            std::string r(16000, static_cast<char>('a' + i % 26));
            server->write(r);
            wire += server->takeOutput();
            all += r;
        }
        mem->inject(wire);
        auto arrived = [&] { return rec->received.size() == all.size() || !rec->errors.empty(); };
        ASSERT_TRUE(TestUtil::pumpUntil(ctx(), arrived)) << firstError();
        EXPECT_TRUE(rec->received == all);
        EXPECT_GE(t->inputCapacity(), c.lowest);
        EXPECT_LE(t->inputCapacity(), c.highest);
        TestUtil::closeAndDrain(ctx(), mem);
    }
}

TEST_F(WinSSLTransportTest, RecordBeyondTheMaximumInputSizeFails)
{
    auto* t = build<SmallInputTransport>("localhost", "good");
    ASSERT_TRUE(connected()) << firstError();
    static_cast<SmallInputTransport*>(t)->setMaxInput(8192);
    serverSend(std::string(12000, 'y'));
    ASSERT_TRUE(failed());
    EXPECT_TRUE(contains(firstError(), "::onDataReceived() - read buffer is full (8192 bytes)")) << firstError();
}

TEST_F(WinSSLTransportTest, LargePlainBufferGoesOutAsRecordsInOrderLastCarryingTheFlags)
{
    auto* t = build("localhost", "good");
    ASSERT_TRUE(connected()) << firstError();
    size_t before = mem->buffers.size();
    std::string payload(100000, '\0');
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = char(i * 7 + i / 251);
    t->sendBuffer(new Utils::Buffer(uint32_t(payload.size()), payload.data(), Utils::IBuffer::BUF_NODELAY));
    uint32_t piece = t->maxPlaintextPiece();
    size_t pieces = (payload.size() + piece - 1) / piece;
    ASSERT_EQ(mem->buffers.size() - before, pieces);
    for (size_t i = before; i < mem->buffers.size(); ++i) {
        auto lens = records(mem->buffers[i]);
        ASSERT_EQ(lens.size(), 1u) << "buffer " << i << " is one record";
        EXPECT_LE(lens[0], piece + t->streamSizes().header + t->streamSizes().trailer);
        EXPECT_EQ(mem->flags[i], i + 1 == mem->buffers.size() ? uint32_t(Utils::IBuffer::BUF_NODELAY) : 0u);
    }
    EXPECT_EQ(server->received, payload);
}

TEST_F(WinSSLTransportTest, OutBufferIsSentAsExactlyOneRecord)
{
    auto* t = build("localhost", "good");
    ASSERT_TRUE(connected()) << firstError();
    size_t before = mem->buffers.size();
    Utils::Buffer* b = t->newBuffer(10, 0);
    auto* out = dynamic_cast<WinSSLTransport::OutBuffer*>(b);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->size(), 10u);
    std::memcpy(out->data(), "0123456789", 10);
    t->sendBuffer(b);
    ASSERT_EQ(mem->buffers.size(), before + 1);
    EXPECT_EQ(records(mem->buffers.back()).size(), 1u);
    EXPECT_EQ(server->received, "0123456789");

    // Above the largest piece: a plain buffer.
    Utils::Buffer* plain = t->newBuffer(t->maxPlaintextPiece() + 1, 0);
    EXPECT_EQ(dynamic_cast<WinSSLTransport::OutBuffer*>(plain), nullptr);
    plain->release();
}

TEST_F(WinSSLTransportTest, DataSentBeforeTheHandshakeIsDropped)
{
    TestSupport::LogCapture log;
    auto* t = build("localhost", "good");
    size_t before = mem->buffers.size();
    t->send("early", 5, 0);
    EXPECT_EQ(mem->buffers.size(), before);
    bool found = false;
    for (const auto& l : log.texts(Log::FLT)) found = found || contains(l, "maximum message size is zero, drop buffer");
    EXPECT_TRUE(found);
    ASSERT_TRUE(connected()) << firstError();
    EXPECT_EQ(server->received, "");
}

TEST_F(WinSSLTransportTest, CloseFlagOfADroppedEarlyBufferStillClosesTheStreamBelow)
{
    auto* t = build("localhost", "good");
    size_t before = mem->buffers.size();
    t->send("early", 5, Utils::IBuffer::BUF_CLOSE_AFTER_SEND);
    EXPECT_EQ(mem->buffers.size(), before);
    EXPECT_EQ(mem->state(), ASIO::IOStream::Closed);
    EXPECT_TRUE(TestUtil::pumpUntil(ctx(), [this] { return rec->disconnected == 1; }));
    EXPECT_EQ(rec->connected, 0);
}

TEST_F(WinSSLTransportTest, HandshakeTokensAreFreedAsContextBuffers)
{
    TestSupport::LogCapture log;
    build("localhost", "good");
    ASSERT_TRUE(connected()) << firstError();
    // The client's first flight and its finishing flight, each one token.
    size_t freed = 0;
    for (const auto& l : log.texts(Log::MA2)) freed += contains(l, "Free SSPIContextBuffer => ") ? 1 : 0;
    EXPECT_GE(freed, 2u);
    EXPECT_EQ(freed, mem->buffers.size());
}

TEST_F(WinSSLTransportTest, ServerAskingForAClientCertificateEndsTheHandshake)
{
    build("localhost", "good", 0, 0, false);
    server->requestClientCertificate();
    mem->connect();
    ASSERT_TRUE(failed());
    EXPECT_TRUE(contains(firstError(), "::doHandshake InitializeSecurityContext return SEC_I_INCOMPLETE_CREDENTIALS"))
        << firstError();
    EXPECT_EQ(rec->connected, 0);
    EXPECT_FALSE(server->established());
}

TEST_F(WinSSLTransportTest, ServerRenegotiationEndsTheConnection)
{
    build("localhost", "good", TLS1_2_VERSION);
    ASSERT_TRUE(connected()) << firstError();
    server->renegotiate();
    mem->inject(server->takeOutput());
    ASSERT_TRUE(failed());
    EXPECT_TRUE(contains(firstError(), "::decodeData() - RENEGOTIATE is not supported.")) << firstError();
}

TEST_F(WinSSLTransportTest, ServerCloseNotifyIsAnExpiredContext)
{
    build("localhost", "good");
    ASSERT_TRUE(connected()) << firstError();
    server->closeNotify();
    mem->inject(server->takeOutput());
    ASSERT_TRUE(failed());
    EXPECT_TRUE(contains(firstError(), "::decodeData() - context expired.")) << firstError();
}

TEST_F(WinSSLTransportTest, NonTLSReplyIsAHandshakeError)
{
    build("localhost", "good", 0, 0, false);
    mem->onSent = nullptr;
    mem->connect();
    mem->inject("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
    ASSERT_TRUE(failed());
    EXPECT_TRUE(contains(firstError(), "::doHandshake security handshake error: 0x")) << firstError();
    EXPECT_EQ(rec->connected, 0);
}

TEST_F(WinSSLTransportTest, SecondConnectThrows)
{
    auto* t = build("localhost", "good");
    try {
        t->onConnected(mem.get());
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Can't handle WinSSLTransport::onConnected for transport in 1 state");
    }
}

struct ReadFailCase {
    uint32_t chunk;
    uint32_t failRead;
    int connected;
};

class ReadFailTest : public WinSSLTransportTest, public ::testing::WithParamInterface<ReadFailCase> {};

TEST_P(ReadFailTest, ReadErrorReachesTheProtocolAboveAndCloses)
{
    build("localhost", "good", 0, GetParam().chunk);
    mem->failRead = GetParam().failRead;
    ASSERT_TRUE(failed());
    EXPECT_EQ(rec->errors[0].first, ASIO::IOStream::READ);
    EXPECT_EQ(firstError(), "test read failure");
    EXPECT_EQ(rec->connected, GetParam().connected);
    EXPECT_TRUE(TestUtil::pumpUntil(ctx(), [this] { return rec->disconnected == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Reads, ReadFailTest,
                         ::testing::Values(ReadFailCase{0, 1, 0}, ReadFailCase{64, 3, 0}, ReadFailCase{0, 2, 1}));

TEST_F(WinSSLTransportTest, FailedHandshakeWriteReachesTheProtocolAbove)
{
    build("localhost", "good", 0, 0, false);
    mem->failWrite = 1; // the client hello
    mem->connect();
    ASSERT_TRUE(failed());
    EXPECT_EQ(rec->errors[0].first, ASIO::IOStream::WRITE);
    EXPECT_EQ(firstError(), "test write failure");
    EXPECT_EQ(rec->connected, 0);
    EXPECT_TRUE(TestUtil::pumpUntil(ctx(), [this] { return rec->disconnected == 1; }));
}

TEST_F(WinSSLTransportTest, CloseFromAboveClosesTheStreamBelow)
{
    auto* t = build("localhost", "good");
    ASSERT_TRUE(connected()) << firstError();
    t->close();
    EXPECT_EQ(mem->state(), ASIO::IOStream::Closed);
    EXPECT_TRUE(TestUtil::pumpUntil(ctx(), [this] { return rec->disconnected == 1; }));
    EXPECT_EQ(t->state(), ASIO::IOStream::Closed);
}

TEST_F(WinSSLTransportTest, UpgradesAnAlreadyConnectedStream)
{
    auto plainLog = std::make_shared<RecordingProtocol::Log>();
    server = std::make_unique<TestTLSServer>(TestCerts::get().chain("good"), TestCerts::get().key("good"));
    auto* plain = new RecordingProtocol(plainLog);
    mem = MemStream::create(ctx(), plain);
    mem->connect();
    ASSERT_EQ(plainLog->connected, 1);
    // The plain protocol leaves; the transport takes the stream over.
    mem->setProtocol(nullptr);
    delete plain;
    auto* t = new WinSSLTransport(SSLEngine::instance(), loop, new RecordingProtocol(rec), "localhost");
    mem->onSent = [this](const std::string& bytes) {
        server->feed(bytes);
        mem->inject(server->takeOutput());
    };
    SSLTransport::attachToConnectedStream(std::static_pointer_cast<SSLTransport>(t->ptr()), mem);
    EXPECT_EQ(t->handshakeState(), WinSSLTransport::NotStarted); // starts on the loop
    ASSERT_TRUE(connected()) << firstError();
    EXPECT_FALSE(t->peerCertificateFingerprint().empty());
    EXPECT_EQ(t->peerCertificateFingerprint(), fingerprintOf(TestCerts::get().cert("good")));
    EXPECT_EQ(t->localCertificateFingerprint(), ""); // no client certificate
}

} // namespace

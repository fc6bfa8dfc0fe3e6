/*
 * Runs client connections, accepted connections and the acceptor against each other over loopback
 * sockets. In most tests one EventLoop carries both ends, and pumpUntil drives it on the test
 * thread until the recorded counters show the expected state. Recording protocols count connects,
 * disconnects, errors and received bytes, while log captures show the endpoint attempts that a
 * protocol does not see. A few tests replace one end with plain Boost sockets to get a hanging
 * connect, a busy port or a peer on another thread.
 */
#include "ASIO/ClientConnection.h"

#include "ASIO/Connection.h"
#include "ASIO/EventLoop.h"
#include "ASIO/Processor.h"
#include "ASIO/IConnectionFactory.h"
#include "ASIO/TCPAcceptor.h"
#include "TestSupport/ClosedPort.h"
#include "TestSupport/AsioTestSupport.h"
#include "TestSupport/LogCapture.h"
#include "Exception.h"
#include "Utils/StrBuffer.h"

#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <memory>
#include <thread>
#include <string>
#include <vector>

namespace {

using TestSupport::pumpUntil;
using TestSupport::RecordingProtocol;
using Counters = RecordingProtocol::Counters;
using tcp = boost::asio::ip::tcp;
using namespace std::chrono_literals;

// Server side: each accepted connection carries a recording protocol reading `readSize` bytes.
class Factory : public ASIO::IConnectionFactory {
public:
    // The size and mode are handed to the protocol of each connection made here. The context is
    // kept by reference and must outlive the factory.
    Factory(boost::asio::io_context& ctx, uint32_t readSize = 1, uint32_t readMode = 1)
        : m_ctx(ctx), m_readSize(readSize), m_readMode(readMode)
    {}
    // Called when an accept is started, not when a client arrives, so there can be one more entry
    // in counters than in connections. As long as no client is dropped, counters[i] and
    // connections[i] belong together.
    ASIO::Connection* createConnection(void*) override
    {
        // Counted before the refusal, so a test can see that a connection was asked for even when
        // it got none.
        ++created;
        if (refuse) return nullptr;
        counters.push_back(std::make_shared<Counters>());
        return new ASIO::Connection(m_ctx, new RecordingProtocol(counters.back(), m_readSize, m_readMode), "Server");
    }
    // shared_from_this() works only on an object that a shared_ptr already owns, so the raw
    // pointer from createConnection() must have been wrapped by now. The stored copy keeps the
    // server side alive for the tests until the factory goes.
    void onNewConnection(ASIO::Connection* c, void* context) override
    {
        connections.push_back(std::static_pointer_cast<ASIO::Connection>(c->shared_from_this()));
        IConnectionFactory::onNewConnection(c, context);
    }

    int created = 0;
    bool refuse = false;
    std::vector<std::shared_ptr<Counters>> counters;
    std::vector<std::shared_ptr<ASIO::Connection>> connections;

private:
    boost::asio::io_context& m_ctx;
    uint32_t m_readSize;
    uint32_t m_readMode;
};

// Members are destroyed in reverse order: the acceptor first, then the factory with its
// connections, and the loop last. The loop must stay the first member, since the others use its
// context.
struct Fixture {
    ASIO::EventLoop loop{false};
    boost::asio::io_context& ctx = loop.ioContext();
    Factory factory;
    std::shared_ptr<ASIO::TCPAcceptor> acceptor;
    uint16_t port = 0;

    explicit Fixture(uint32_t serverRead = 1, uint32_t serverMode = 1)
        : factory(loop.ioContext(), serverRead, serverMode)
    {
        acceptor = std::make_shared<ASIO::TCPAcceptor>(&factory, ctx);
        // Port 0 lets the system choose a free port. The real number is known only once the
        // acceptor is open, so it is read at the end.
        acceptor->setEndpoint("127.0.0.1", 0);
        acceptor->open(false);
        acceptor->startAccept();
        port = acceptor->localPort();
    }
    // The acceptor is closed first so that it takes no more clients, then the connections.
    // Draining runs the cancelled completions while the factory they may call still exists.
    ~Fixture()
    {
        acceptor->close();
        for (auto& c : factory.connections) c->close();
        TestSupport::drain(ctx);
    }
    // The client shares the loop with the server side, so one pumpUntil call moves both ends.
    std::shared_ptr<ASIO::ClientConnection> client(Protocols::IProtocol* p)
    {
        return std::make_shared<ASIO::ClientConnection>(loop, p, "ClientConnection");
    }
    // An entry in counters exists as soon as an accept is pending, so the connected count has to
    // be checked as well.
    bool serverConnected() { return !factory.counters.empty() && factory.counters[0]->connected == 1; }
};

// A port on which nothing listens, held for the whole test program.
uint16_t closedPort()
{
    static const TestSupport::ClosedPort closed;
    return closed.port();
}

// A client connection that tries the listed endpoints, in their order, in place of what its host
// resolves to.
class ListedEndpoints : public ASIO::ClientConnection {
public:
    ListedEndpoints(ASIO::EventLoop& loop, Protocols::IProtocol* p, std::vector<tcp::endpoint> endpoints)
        : ClientConnection(loop, p, "ClientConnection"), m_endpoints(std::move(endpoints))
    {}
    // A failed resolution is passed on unchanged. Otherwise the base class gets a result list
    // built from m_endpoints, which carry their own ports; the host and service texts are mere
    // labels.
    void onResolved(const boost::system::error_code& ec, const tcp::resolver::results_type& results) override
    {
        if (ec) return ClientConnection::onResolved(ec, results);
        ClientConnection::onResolved(ec, tcp::resolver::results_type::create(m_endpoints.begin(), m_endpoints.end(),
                                                                             "listed", "0"));
    }

private:
    std::vector<tcp::endpoint> m_endpoints;
};

// The endpoint texts of the log lines that contain marker, in order.
std::vector<std::string> endpointsLogged(const TestSupport::LogCapture& log, const std::string& marker)
{
    std::vector<std::string> out;
    for (const std::string& t : log.texts()) {
        size_t at = t.find(marker);
        if (at != std::string::npos) out.push_back(t.substr(at + marker.size()));
    }
    return out;
}

TEST(ConnectionTest, ClientAndAcceptedConnectionExchangeBytes)
{
    // Both sides read exactly 5 bytes, the length of "hello" and of "world", so each text
    // completes one read.
    Fixture f(5, ASIO::IOStream::ReadExact);
    auto c = std::make_shared<Counters>();
    auto client = f.client(new RecordingProtocol(c, 5, ASIO::IOStream::ReadExact));
    client->connect("127.0.0.1", f.port, 5);
    // connect() returns before anything has happened on the network; the rest takes place while
    // the loop is pumped.
    EXPECT_EQ(client->state(), ASIO::IOStream::Connecting);
    ASSERT_TRUE(pumpUntil(f.ctx, [&] { return c->connected == 1 && f.serverConnected(); }));
    EXPECT_EQ(client->remoteAddress(), "127.0.0.1:" + std::to_string(f.port));
    EXPECT_EQ(client->getRemoteIPv4(), 0x7F000001u);
    EXPECT_EQ(client->getRemotePort(), f.port);
    EXPECT_FALSE(client->isLocalIPv6());
    // The two ends describe the same socket pair, so the server's remote port is the client's
    // local one.
    EXPECT_EQ(f.factory.connections[0]->getRemotePort(), client->getLocalPort());
    EXPECT_THROW(client->getRemoteIPv6(), std::bad_cast);

    client->send("hello", 5, 0);
    f.factory.connections[0]->send("world", 5, 0);
    ASSERT_TRUE(pumpUntil(f.ctx, [&] { return c->received == "world" && f.factory.counters[0]->received == "hello"; }));
    EXPECT_EQ(c->allSent, 1);
    // The side that closes sees a disconnect without an error, while its peer gets one error and
    // then a disconnect.
    client->close();
    ASSERT_TRUE(pumpUntil(f.ctx, [&] { return f.factory.counters[0]->disconnected == 1; }));
    EXPECT_EQ(f.factory.counters[0]->errors.size(), 1u); // the peer's end of stream
    EXPECT_EQ(c->disconnected, 1);
    EXPECT_TRUE(c->errors.empty());
}

TEST(ConnectionTest, RefusedConnectIsOneConnectErrorAndOneDisconnect)
{
    ASIO::EventLoop loop(false);
    auto c = std::make_shared<Counters>();
    auto client = std::make_shared<ASIO::ClientConnection>(loop, new RecordingProtocol(c), "ClientConnection");
    client->connect("127.0.0.1", closedPort(), 5);
    ASSERT_TRUE(pumpUntil(loop.ioContext(), [&] { return c->disconnected == 1; }));
    // Pumps on after the disconnect, so a second report of the same failure would be counted
    // below.
    TestSupport::drain(loop.ioContext());
    ASSERT_EQ(c->errors.size(), 1u);
    EXPECT_EQ(c->errors[0].op, ASIO::IOStream::CONNECT);
    EXPECT_EQ(c->errors[0].code, int32_t(boost::asio::error::connection_refused));
    EXPECT_EQ(c->connected, 0);
    EXPECT_STREQ(client->ioOperationName(ASIO::IOStream::CONNECT), "CONNECT");
    EXPECT_STREQ(client->ioOperationName(ASIO::IOStream::RESOLVE), "RESOLVE");
}

TEST(ConnectionTest, ConnectTimeOutIsReportedOnce)
{
    // A listener whose accept queue is full drops further SYNs, so a connect hangs.
    boost::asio::io_context side;
    tcp::acceptor full(side, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
    full.listen(0);
    const uint16_t port = full.local_endpoint().port();
    // The sockets are kept to the end of the test, because destroying one would cancel its connect
    // and could free a place in the queue.
    std::vector<std::unique_ptr<tcp::socket>> fillers;
    for (int i = 0; i < 4; ++i) {
        fillers.push_back(std::make_unique<tcp::socket>(side));
        fillers.back()->async_connect(tcp::endpoint(boost::asio::ip::address_v4::loopback(), port),
                                      [](const boost::system::error_code&) {});
    }
    side.restart();
    side.run_for(200ms); // bounded: lets the fillers' handshakes complete or stall

    ASIO::EventLoop loop(false);
    auto c = std::make_shared<Counters>();
    auto client = std::make_shared<ASIO::ClientConnection>(loop, new RecordingProtocol(c), "ClientConnection");
    client->connect("127.0.0.1", port, 1);
    // Waits for either outcome, since it depends on the kernel whether the full queue really makes
    // the connect hang.
    ASSERT_TRUE(pumpUntil(
        loop.ioContext(), [&] { return c->disconnected == 1 || c->connected == 1; }, 10000ms));
    if (c->connected == 1) GTEST_SKIP() << "this kernel accepted the connection";
    TestSupport::drain(loop.ioContext());
    ASSERT_EQ(c->errors.size(), 1u);
    EXPECT_EQ(c->errors[0].op, ASIO::IOStream::CONNECT);
    EXPECT_EQ(c->errors[0].message, "Connection timed out");
    // The time-out comes from the connection itself and not from a system call, so it carries -1
    // and its own text.
    EXPECT_EQ(c->errors[0].code, -1);
    EXPECT_EQ(c->disconnected, 1);
}

TEST(ConnectionTest, OneEndpointOfEachFamilyIsTriedOrEveryOneWithFlag8)
{
    const uint16_t port = closedPort();
    // All endpoints share one closed port and differ only in address, so each attempt has to fail.
    auto at = [&](const char* address) { return tcp::endpoint(boost::asio::ip::make_address(address), port); };
    // IPv4, IPv6, IPv4, IPv6 (a mapped IPv4 address is an IPv6 endpoint); nothing listens on any.
    const std::vector<tcp::endpoint> listed = {at("127.0.0.1"), at("::1"), at("127.0.0.2"), at("::ffff:127.0.0.3")};
    struct Case {
        bool flag8;
        std::vector<size_t> tried;
        std::vector<size_t> skipped;
    };
    // Without the flag the first IPv4 entry (0) and the first IPv6 entry (1) are tried, while 2
    // and 3 repeat a family and are skipped. With the flag all four are tried and none is skipped.
    const Case cases[] = {{false, {0, 1}, {2, 3}}, {true, {0, 1, 2, 3}, {}}};
    for (const Case& k : cases) {
        // A capture for each case keeps the lines of the previous case out of the comparison.
        TestSupport::LogCapture log;
        ASIO::EventLoop loop(false);
        auto c = std::make_shared<Counters>();
        auto client = std::make_shared<ListedEndpoints>(loop, new RecordingProtocol(c), listed);
        if (k.flag8)
            client->connectWithFlag8("127.0.0.1", port, 5);
        else
            client->connect("127.0.0.1", port, 5);
        ASSERT_TRUE(pumpUntil(loop.ioContext(), [&] { return c->disconnected == 1; })) << k.flag8;
        TestSupport::drain(loop.ioContext());
        std::vector<std::string> tried, skipped;
        for (size_t i : k.tried) tried.push_back(ASIO::endpointText(listed[i]));
        for (size_t i : k.skipped) skipped.push_back(ASIO::endpointText(listed[i]));
        EXPECT_EQ(endpointsLogged(log, "]::tryConnect() to "), tried) << k.flag8;
        EXPECT_EQ(endpointsLogged(log, " endpoint "), skipped) << k.flag8;
        // Two or four attempts fail, yet the protocol hears of one error only, after the last
        // endpoint.
        ASSERT_EQ(c->errors.size(), 1u) << k.flag8;
        EXPECT_EQ(c->errors[0].op, ASIO::IOStream::CONNECT) << k.flag8;
        EXPECT_EQ(c->connected, 0) << k.flag8;
    }
}

TEST(ConnectionTest, AnAttemptThatTimesOutIsLoggedAsFailedAndTheNextEndpointConnects)
{
    // The first endpoint is a listener whose accept queue is full (a connect hangs), the second one
    // accepts.
    boost::asio::io_context side;
    tcp::acceptor full(side, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
    full.listen(0);
    const tcp::endpoint hanging(boost::asio::ip::address_v4::loopback(), full.local_endpoint().port());
    std::vector<std::unique_ptr<tcp::socket>> fillers;
    for (int i = 0; i < 4; ++i) {
        fillers.push_back(std::make_unique<tcp::socket>(side));
        fillers.back()->async_connect(hanging, [](const boost::system::error_code&) {});
    }
    side.restart();
    side.run_for(200ms); // bounded: lets the fillers' handshakes complete or stall

    Fixture f;
    const tcp::endpoint accepting(boost::asio::ip::address_v4::loopback(), f.port);
    TestSupport::LogCapture log;
    auto c = std::make_shared<Counters>();
    // Both endpoints are IPv4, so a plain connect() would skip the second one; this is why the
    // flag variant is used here.
    auto client = std::make_shared<ListedEndpoints>(f.loop, new RecordingProtocol(c),
                                                    std::vector<tcp::endpoint>{hanging, accepting});
    client->connectWithFlag8("127.0.0.1", f.port, 1);
    ASSERT_TRUE(pumpUntil(
        f.ctx, [&] { return c->connected == 1 || c->disconnected == 1; }, 10000ms));
    // If the kernel let the first connect through, no time-out was logged and there is nothing to
    // compare.
    if (log.countContaining("connection timed out") == 0) GTEST_SKIP() << "this kernel accepted the connection";
    EXPECT_EQ(c->connected, 1);
    EXPECT_TRUE(c->errors.empty());
    std::vector<std::string> warnings;
    // Cuts off what stands before " - ". Each warning must contain that text, because substr()
    // throws when find() returns npos.
    for (const std::string& t : log.texts(Log::WRN)) warnings.push_back(t.substr(t.find(" - ")));
    // The time-out cancels the pending connect, which then completes with operation_aborted. That
    // is why one attempt leaves two warnings: the time-out and the failed connect.
    const boost::system::error_code aborted = boost::asio::error::operation_aborted;
    const std::vector<std::string> expected = {
        " - connection timed out. Cancel connection request and look for next endpoint",
        " - connection failed width error " + std::to_string(aborted.value()) + ": " + aborted.message() +
            ". Try connect to next address ..."};
    EXPECT_EQ(warnings, expected);
    EXPECT_EQ(endpointsLogged(log, "]::tryConnect() to "),
              (std::vector<std::string>{ASIO::endpointText(hanging), ASIO::endpointText(accepting)}));
    client->close();
}

TEST(ConnectionTest, ConnectTwiceThrowsAndTheFirstGoesOn)
{
    Fixture f;
    auto c = std::make_shared<Counters>();
    auto client = f.client(new RecordingProtocol(c));
    client->connect("127.0.0.1", f.port, 5);
    try {
        client->connect("127.0.0.1", f.port, 5);
        FAIL();
    } catch (const Exception& e) {
        // The state is printed as a number; after the first connect() it is Connecting.
        EXPECT_NE(std::string(e.what()).find("::connect() current state is 1"), std::string::npos) << e.what();
    }
    ASSERT_TRUE(pumpUntil(f.ctx, [&] { return c->connected == 1; }));
    client->close();
}

TEST(ConnectionTest, NoDelayOptionBeforeConnect)
{
    // Both values are set explicitly and read back from the system's socket. The call comes before
    // connect(), so the choice has to last until a socket is there to take it.
    for (bool on : {true, false}) {
        Fixture f;
        auto c = std::make_shared<Counters>();
        auto client = f.client(new RecordingProtocol(c));
        client->setNoDelay(on);
        client->connect("127.0.0.1", f.port, 5);
        ASSERT_TRUE(pumpUntil(f.ctx, [&] { return c->connected == 1; }));
        tcp::no_delay opt;
        client->socket().get_option(opt);
        EXPECT_EQ(opt.value(), on);
        client->close();
    }
}

// Connects a client with protocol p to a fresh fixture and waits for both ends.
#define CONNECT_CLIENT(f, client, counters)                                                                            \
    client->connect("127.0.0.1", f.port, 5);                                                                           \
    ASSERT_TRUE(pumpUntil(f.ctx, [&] { return counters->connected == 1 && f.serverConnected(); }))

TEST(ConnectionTest, QueuedBuffersGoOutInOrderAndBeforeConnectToo)
{
    Fixture f(1, ASIO::IOStream::ReadSome);
    auto c = std::make_shared<Counters>();
    auto client = f.client(new RecordingProtocol(c));
    std::string expect;
    client->send("early;", 6, 0); // queued before the socket exists
    expect += "early;";
    CONNECT_CLIENT(f, client, c);
    // The parts add up to 10 * 2 + 90 * 3 + 100 * 4 = 690 bytes, so the server must end up with
    // 696 bytes including "early;".
    for (int i = 0; i < 200; ++i) {
        std::string part = std::to_string(i) + ",";
        client->send(part.data(), static_cast<uint32_t>(part.size()), 0);
        expect += part;
    }
    // Waits for the length only, so a wrong order fails in the comparison below with both texts
    // shown and not as a time-out.
    ASSERT_TRUE(pumpUntil(f.ctx, [&] { return f.factory.counters[0]->received.size() == expect.size(); }));
    EXPECT_EQ(f.factory.counters[0]->received, expect);
    EXPECT_TRUE(client->isSendQueueEmpty());
    client->close();
}

TEST(ConnectionTest, CloseAfterSendClosesRightAfterItsWrite)
{
    Fixture f(1, ASIO::IOStream::ReadSome);
    auto c = std::make_shared<Counters>();
    auto client = f.client(new RecordingProtocol(c));
    CONNECT_CLIENT(f, client, c);
    // The counter covers the buffers of the whole process, so only the difference from this value
    // says something.
    int32_t live = Utils::IBuffer::liveCount.load();
    client->send("last", 4, Utils::IBuffer::BUF_CLOSE_AFTER_SEND);
    client->send("never", 5, 0); // queued behind it: released unsent
    ASSERT_TRUE(pumpUntil(f.ctx, [&] { return f.factory.counters[0]->disconnected == 1; }));
    EXPECT_EQ(f.factory.counters[0]->received, "last");
    EXPECT_EQ(client->state(), ASIO::IOStream::Closed);
    EXPECT_EQ(c->disconnected, 1);
    // The unsent buffer stays in the stream's queue after the close, so the stream has to go
    // before the count can fall back.
    client.reset();
    TestSupport::drain(f.ctx);
    EXPECT_EQ(Utils::IBuffer::liveCount.load(), live); // "never" went with the stream
}

TEST(ConnectionTest, NoDelayBufferSwitchesTheOptionOnlyForItsWrite)
{
    Fixture f(1, ASIO::IOStream::ReadSome);
    auto c = std::make_shared<Counters>();
    auto client = f.client(new RecordingProtocol(c));
    CONNECT_CLIENT(f, client, c);
    // The socket is idle, so the write starts inside send() and the option can be read back before
    // the loop runs again. Once allSent is counted, the option has to be off again.
    client->send("urgent", 6, Utils::IBuffer::BUF_NODELAY);
    tcp::no_delay during;
    client->socket().get_option(during);
    EXPECT_TRUE(during.value());
    ASSERT_TRUE(pumpUntil(f.ctx, [&] { return c->allSent == 1; }));
    tcp::no_delay after;
    client->socket().get_option(after);
    EXPECT_FALSE(after.value());
    client->close();
}

TEST(ConnectionTest, SendQueueLimitRefusesOnlyWhenTheLimitIsReached)
{
    struct Case {
        uint32_t limit;
        bool overflow;
    };
    // A limit of 0 means no limit, and 100 is far above the 8 bytes sent. With 4 the second send
    // closes the connection.
    for (Case k : {Case{0, false}, Case{100, false}, Case{4, true}}) {
        Fixture f(1, ASIO::IOStream::ReadSome);
        auto c = std::make_shared<Counters>();
        auto client = f.client(new RecordingProtocol(c));
        CONNECT_CLIENT(f, client, c);
        client->sendQueueLimit = k.limit;
        client->send("1234", 4, 0); // in flight
        client->send("5678", 4, 0); // 4 bytes queued already
        // The state turns to Closing inside send(), while the disconnect is reported only once the
        // loop is pumped.
        EXPECT_EQ(client->state(), k.overflow ? ASIO::IOStream::Closing : ASIO::IOStream::Connected) << k.limit;
        if (k.overflow) {
            ASSERT_TRUE(pumpUntil(f.ctx, [&] { return c->disconnected == 1; }));
        } else {
            ASSERT_TRUE(pumpUntil(f.ctx, [&] { return f.factory.counters[0]->received == "12345678"; }));
            client->close();
        }
    }
}

TEST(ConnectionTest, SendAfterPostCloseOrWhileFlushingIsDropped)
{
    for (bool flushing : {false, true}) {
        Fixture f(1, ASIO::IOStream::ReadSome);
        auto c = std::make_shared<Counters>();
        auto client = f.client(new RecordingProtocol(c));
        CONNECT_CLIENT(f, client, c);
        if (flushing) {
            client->send("data", 4, 0);
            client->flushAndClose();
            EXPECT_EQ(client->state(), ASIO::IOStream::Flushing);
        } else {
            client->postClose(true);
        }
        // The loop is not pumped between the two readings, so the count can change only through
        // the new buffer: plus one when it is made, minus one when sendBuffer() drops it. The call
        // therefore takes over the buffer even when it refuses it.
        int32_t live = Utils::IBuffer::liveCount.load();
        client->sendBuffer(new Utils::StrBuffer("dropped"));
        EXPECT_EQ(Utils::IBuffer::liveCount.load(), live);
        ASSERT_TRUE(pumpUntil(f.ctx, [&] { return c->disconnected == 1; }));
        if (flushing) {
            // What was queued before the flush must still arrive. The client may report its
            // disconnect before the server has read the bytes, so this needs its own wait.
            ASSERT_TRUE(pumpUntil(f.ctx, [&] { return f.factory.counters[0]->received == "data"; }));
        }
    }
}

// Reads through pushed-back bytes: returned on connect, then one request.
class ReturningProtocol : public RecordingProtocol {
public:
    ReturningProtocol(std::shared_ptr<Counters> c, std::string returned, uint32_t ask, uint32_t mode)
        : RecordingProtocol(std::move(c)), m_returned(std::move(returned)), m_ask(ask), m_mode(mode), m_area(ask + 1)
    {}
    // The bytes are pushed back before the request, so that the request finds them waiting. Since
    // received is filled by onDataReceived(), finding text in it right after requestData() would
    // mean that the delivery happened inside the call.
    void onConnected(ASIO::IOStream* s) override
    {
        RecordingProtocol::onConnected(s);
        s->returnData(reinterpret_cast<const uint8_t*>(m_returned.data()), static_cast<uint32_t>(m_returned.size()));
        s->readMode = m_mode;
        s->requestData(m_area.data(), m_ask);
        requestReturned = !counters->received.empty();
    }
    // Returns false without naming a new area, so the single request is not followed by another.
    // Each delivery is kept apart to show whether the bytes came in one piece.
    bool onDataReceived(ASIO::IOStream*, uint8_t*& data, uint32_t& size) override
    {
        deliveries.push_back(std::string(reinterpret_cast<const char*>(data), size));
        counters->received.append(reinterpret_cast<const char*>(data), size);
        return false;
    }
    std::vector<std::string> deliveries;
    bool requestReturned = false;

private:
    std::string m_returned;
    uint32_t m_ask;
    uint32_t m_mode;
    // A member, because the read is completed long after onConnected() has returned.
    std::vector<uint8_t> m_area;
};

TEST(ConnectionTest, PushedBackBytesAreReadFirst)
{
    struct Case {
        const char* name;
        std::string returned;
        uint32_t ask;
        uint32_t mode;
        std::string peerSends;
        std::vector<std::string> deliveries;
    };
    // In the first case 4 returned bytes leave 10 - 4 = 6 to be read, just what the peer sends. In
    // the second, 4 cover a request for 4, so the peer sends nothing. In the third, reading some
    // is content with the 4 bytes at hand and does not wait for "efgh".
    const Case cases[] = {
        {"exact read: returned part plus socket part, one delivery of the whole area",
         "abcd",
         10,
         ASIO::IOStream::ReadExact,
         "efghij",
         {"abcdefghij"}},
        {"returned bytes cover the request", "abcd", 4, ASIO::IOStream::ReadExact, "", {"abcd"}},
        {"read some: the returned bytes alone", "abcd", 10, ASIO::IOStream::ReadSome, "efgh", {"abcd"}},
    };
    for (const Case& k : cases) {
        Fixture f(1, ASIO::IOStream::ReadSome);
        auto c = std::make_shared<Counters>();
        // The plain pointer is kept to look into the protocol later and is used only while the
        // client exists.
        auto* p = new ReturningProtocol(c, k.returned, k.ask, k.mode);
        auto client = f.client(p);
        client->connect("127.0.0.1", f.port, 5);
        ASSERT_TRUE(pumpUntil(f.ctx, [&] { return c->connected == 1 && f.serverConnected(); })) << k.name;
        EXPECT_FALSE(p->requestReturned) << k.name; // never inside requestData
        if (!k.peerSends.empty())
            f.factory.connections[0]->send(k.peerSends.data(), static_cast<uint32_t>(k.peerSends.size()), 0);
        ASSERT_TRUE(pumpUntil(f.ctx, [&] { return p->deliveries.size() == k.deliveries.size(); })) << k.name;
        EXPECT_EQ(p->deliveries, k.deliveries) << k.name;
        client->close();
    }
}

// Asks for 0 bytes in read mode 1: woken once the socket is readable.
class WaitReadable : public RecordingProtocol {
public:
    using RecordingProtocol::RecordingProtocol;
    void onConnected(ASIO::IOStream* s) override
    {
        RecordingProtocol::onConnected(s);
        s->readMode = ASIO::IOStream::ReadSome;
        s->requestData(&m_byte, 0);
    }
    // There are no bytes to take over, so only the reported size is noted. Returning false leaves
    // it at one wake-up.
    bool onDataReceived(ASIO::IOStream*, uint8_t*&, uint32_t& size) override
    {
        wakeSizes.push_back(size);
        return false;
    }
    std::vector<uint32_t> wakeSizes;

private:
    uint8_t m_byte = 0;
};

TEST(ConnectionTest, ZeroByteRequestWakesWhenReadable)
{
    Fixture f(1, ASIO::IOStream::ReadSome);
    auto c = std::make_shared<Counters>();
    auto* p = new WaitReadable(c);
    auto client = f.client(p);
    CONNECT_CLIENT(f, client, c);
    // Gives a request for 0 bytes the chance to complete too early; it must stay open until the
    // peer has sent something.
    TestSupport::drain(f.ctx);
    EXPECT_TRUE(p->wakeSizes.empty());
    f.factory.connections[0]->send("x", 1, 0);
    ASSERT_TRUE(pumpUntil(f.ctx, [&] { return p->wakeSizes.size() == 1; }));
    EXPECT_EQ(p->wakeSizes[0], 0u);
    client->close();
}

TEST(TCPAcceptorTest, SetupErrors)
{
    boost::asio::io_context ctx;
    Factory factory(ctx);
    // This constructor opens, binds and listens, so the port is in use for as long as busy exists.
    tcp::acceptor busy(ctx, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
    const uint16_t port = busy.local_endpoint().port();
    auto a = std::make_shared<ASIO::TCPAcceptor>(&factory, ctx);
    // The text is parsed in setEndpoint() itself, so a bad address fails here and not in open().
    EXPECT_THROW(a->setEndpoint("not an address", 1), boost::system::system_error);
    a->setEndpoint("127.0.0.1", port);
    try {
        a->open(false);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Can't open TCP socket on 127.0.0.1:" + std::to_string(port) + ". " +
                                             boost::system::error_code(boost::asio::error::address_in_use).message());
    }
}

TEST(TCPAcceptorTest, FactoryReturningNullEndsAcceptingAndFreesTheAcceptor)
{
    boost::asio::io_context ctx;
    Factory factory(ctx);
    factory.refuse = true;
    int32_t live = ASIO::TCPAcceptor::liveCount.load();
    {
        auto a = std::make_shared<ASIO::TCPAcceptor>(&factory, ctx);
        a->setEndpoint("127.0.0.1", 0);
        // The context is never run in this test, so the count of 1 further down shows that
        // startAccept() asks the factory directly.
        a->open(true);
        a->startAccept();
        EXPECT_EQ(ASIO::TCPAcceptor::liveCount.load(), live + 1);
    }
    EXPECT_EQ(factory.created, 1);
    EXPECT_EQ(ASIO::TCPAcceptor::liveCount.load(), live); // no accept pending holds it
}

TEST(TCPAcceptorTest, APendingAcceptKeepsTheAcceptorUntilClosed)
{
    ASIO::EventLoop loop(false);
    Factory factory(loop.ioContext());
    int32_t live = ASIO::TCPAcceptor::liveCount.load();
    std::weak_ptr<ASIO::TCPAcceptor> weak;
    {
        auto a = std::make_shared<ASIO::TCPAcceptor>(&factory, loop.ioContext());
        a->setEndpoint("127.0.0.1", 0);
        a->open(true);
        a->startAccept();
        weak = a;
    }
    // The test's own pointer is gone, so the pending accept must be what holds the acceptor.
    EXPECT_FALSE(weak.expired());
    // The temporary shared_ptr lasts until the end of this statement. The accept then lets go when
    // its cancelled completion runs in the drain below.
    weak.lock()->close();
    TestSupport::drain(loop.ioContext());
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(ASIO::TCPAcceptor::liveCount.load(), live);
}

TEST(TCPAcceptorTest, EveryClientGetsItsOwnConnection)
{
    Fixture f;
    std::vector<std::shared_ptr<Counters>> cs;
    std::vector<std::shared_ptr<ASIO::ClientConnection>> clients;
    for (int i = 0; i < 3; ++i) {
        cs.push_back(std::make_shared<Counters>());
        clients.push_back(f.client(new RecordingProtocol(cs.back())));
        clients.back()->connect("127.0.0.1", f.port, 5);
    }
    ASSERT_TRUE(pumpUntil(f.ctx, [&] { return f.factory.connections.size() == 3; }));
    // startAccept() asks for the first connection, and each of the 3 clients taken leads to
    // another request: 1 + 3 = 4.
    EXPECT_EQ(f.factory.created, 4); // one more accept is pending
    for (auto& c : clients) c->close();
}

} // namespace

namespace {

TEST(TCPAcceptorTest, AClientThatIsNotIPv4IsDroppedAndTheNextAcceptStarts)
{
    ASIO::EventLoop loop(false);
    Factory factory(loop.ioContext());
    auto a = std::make_shared<ASIO::TCPAcceptor>(&factory, loop.ioContext());
    a->setEndpoint("::1", 0);
    try {
        a->open(true);
    } catch (const Exception& e) {
        // Without an IPv6 loopback the listener can't be opened, and the test has no way to bring
        // in such a client.
        GTEST_SKIP() << "no IPv6 loopback: " << e.what();
    }
    a->startAccept();
    auto c = std::make_shared<Counters>();
    auto client = std::make_shared<ASIO::ClientConnection>(loop, new RecordingProtocol(c), "ClientConnection");
    client->connect("::1", a->localPort(), 5);
    // The first connection was made by startAccept(). A second one shows that accepting went on
    // after the client was dropped.
    ASSERT_TRUE(pumpUntil(loop.ioContext(), [&] { return factory.created == 2; }));
    EXPECT_TRUE(factory.connections.empty()); // never handed to the factory
    // The dropped server side closes its socket: the client sees the end of the stream.
    ASSERT_TRUE(pumpUntil(loop.ioContext(), [&] { return c->disconnected == 1 || c->connected == 1; }));
    a->close();
    client->close();
    TestSupport::drain(loop.ioContext());
}

} // namespace

namespace {

TEST(ConnectionTest, CompletionsAfterTheOwnerClosedAreIgnored)
{
    // Closed while resolving, and closed while the connect is under way.
    for (bool waitForAttempt : {false, true}) {
        ASIO::EventLoop loop(false);
        auto c = std::make_shared<Counters>();
        auto client = std::make_shared<ASIO::ClientConnection>(loop, new RecordingProtocol(c), "ClientConnection");
        // Nothing listens on the port, so a late completion that was not ignored would show up as
        // a connect error.
        client->connect("127.0.0.1", closedPort(), 5);
        if (waitForAttempt) loop.ioContext().run_one(); // the resolution completes and the attempt starts
        client->close();
        // Runs until the late completions have come in (the context then runs out of work).
        loop.ioContext().restart();
        loop.ioContext().run_for(2000ms);
        EXPECT_TRUE(c->errors.empty()) << waitForAttempt;
        // The single disconnect comes from close(); the completions that follow must not add
        // another.
        EXPECT_EQ(c->disconnected, 1) << waitForAttempt;
        EXPECT_EQ(c->connected, 0) << waitForAttempt;
    }
}

} // namespace

namespace {

// Counts disconnects from the loop thread for a test thread to read.
class AtomicProtocol : public Protocols::IProtocol {
public:
    // Only references are kept, so both counters must outlive the protocol.
    explicit AtomicProtocol(std::atomic<int>& c, std::atomic<int>& d) : connected(c), disconnected(d) {}
    // The count is raised last, so a test thread that sees 1 knows that the read has been
    // requested.
    void onConnected(ASIO::IOStream* s) override
    {
        IProtocol::onConnected(s);
        s->readMode = ASIO::IOStream::ReadSome;
        s->requestData(m_byte, 1);
        ++connected;
    }
    // Asks for one more byte into the same area each time, which keeps a read pending until the
    // connection is closed.
    bool onDataReceived(ASIO::IOStream*, uint8_t*& data, uint32_t& size) override
    {
        data = m_byte;
        size = 1;
        return true;
    }
    void onIOError(ASIO::IOStream*, uint32_t, const ASIO::Error&) override {}
    void onDisconnected(ASIO::IOStream*) override { ++disconnected; }
    std::atomic<int>& connected;
    std::atomic<int>& disconnected;

private:
    uint8_t m_byte[1];
};

// The server side uses blocking calls on the test thread, while the client lives on the
// processor's thread. The two meet only through the atomics, post() and postClose().
TEST(ConnectionTest, PostCloseFromAnotherThreadClosesOnTheLoop)
{
    boost::asio::io_context side;
    tcp::acceptor server(side, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
    const uint16_t port = server.local_endpoint().port();

    ASIO::Processor proc("NETTEST");
    proc.start();
    std::atomic<int> connected{0}, disconnected{0};
    auto client =
        std::make_shared<ASIO::ClientConnection>(proc, new AtomicProtocol(connected, disconnected), "ClientConnection");
    // connect() is posted so that it runs on the loop thread. The lambda holds its own shared_ptr,
    // which keeps the client alive until then.
    proc.post([client, port] { client->connect("127.0.0.1", port, 5); });
    tcp::socket peer(side);
    server.accept(peer); // blocking accept on the test thread; the connect runs on the processor
    // The accept returned: the client's completion follows on its thread (bounded wait).
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (connected.load() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_EQ(connected.load(), 1);
    client->postClose(true);
    char b;
    boost::system::error_code ec;
    // Nothing is ever sent, so this blocking read can end only with the close of the other side,
    // seen as end of stream.
    peer.read_some(boost::asio::buffer(&b, 1), ec); // returns when the client's socket closes
    EXPECT_EQ(ec, boost::asio::error::eof);
    // The peer may see the end of the stream before onDisconnected() has run. Joining the thread
    // first settles that order, so the count can be read without waiting.
    proc.stop(true);
    EXPECT_EQ(disconnected.load(), 1);
}

} // namespace

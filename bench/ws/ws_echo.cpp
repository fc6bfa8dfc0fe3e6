// WebSocket echo of 1 KiB text messages over loopback TCP, one round trip at a time and in
// batches of 64 in flight: Protocols::WEBSocket on ASIO::ClientConnection beside a Boost.Beast
// client (blocking calls, and asynchronous on run_one like ours), all against the same Beast echo
// server (its own thread). The contenders run in turn, round after round ("--rounds=N").
#include "ASIO/ClientConnection.h"
#include "ASIO/EventLoop.h"
#include "BeastServer.h"
#include "Protocols/WEBSocket.h"
#include "support/Rounds.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Payload of each message; the byte rates below are worked out from it.
constexpr size_t kMessage = 1024;

// Built on the first call and then shared by the contenders, each of which calls it while
// connecting, before its timed loop.
wsit::BeastServer& server()
{
    static wsit::BeastServer s;
    return s;
}

// Counts echoes without checking their content. The flags and counters are read by the conditions
// given to pump, which are tested between completions.
class EchoClient : public Protocols::WEBSocket {
public:
    explicit EchoClient(std::string host) : WEBSocket(4096, 0x100000), m_host(std::move(host)) {}
    void onConnected(ASIO::IOStream* stream) override
    {
        // The handshake goes out only after the base class has been given the stream.
        WEBSocket::onConnected(stream);
        sendHandshake("/", m_host);
    }
    void onOpen() override { open = true; }
    void onFrameData(uint32_t, const uint8_t*, uint32_t size) override
    {
        // ourStack compares this with the number of messages sent, so it relies on one call for
        // each echoed message.
        ++received;
        bytes += size;
    }
    // Lets a wait end as soon as the connection is lost instead of at pump's 30-second bound.
    void onDisconnected(ASIO::IOStream*) override { closed = true; }

    bool open = false;
    bool closed = false;
    uint64_t received = 0;
    uint64_t bytes = 0;

private:
    std::string m_host;
};

// Runs the loop until cond holds (bounded).
template <class F>
bool pump(boost::asio::io_context& io, F cond)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // An io_context that has run out of work is stopped, and run_one on a stopped context
        // returns 0 at once until restart is called.
        io.restart();
        // Blocks until the next completion; the socket's read is always pending here.
        if (io.run_one() == 0) return cond();
    }
    return true;
}

template <class F>
bool pump(ASIO::EventLoop& loop, F cond)
{
    return pump(loop.ioContext(), cond);
}

void ourStack(benchmark::State& state, uint64_t inFlight)
{
    ASIO::EventLoop loop(false);
    auto* ws = new EchoClient("127.0.0.1:" + std::to_string(server().port()));
    auto conn = std::make_shared<ASIO::ClientConnection>(loop, ws, "ClientConnection");
    conn->connect("127.0.0.1", server().port(), 5);
    // The wait ends on either flag; the second test then tells an open connection from a closed
    // one.
    if (!pump(loop, [&] { return ws->open || ws->closed; }) || !ws->open) {
        state.SkipWithError("no connection");
        return;
    }
    std::string msg(kMessage, 'x');
    uint64_t sent = 0;
    // An iteration sends a whole batch and waits for all its echoes. sent is cumulative: after
    // three iterations of 64 the wait ends at 192 received.
    for (auto _ : state) {
        for (uint64_t i = 0; i < inFlight; ++i) ws->sendFrame(true, Protocols::WEBSocket::Text, msg.data(), kMessage);
        sent += inFlight;
        if (!pump(loop, [&] { return ws->received == sent || ws->closed; })) {
            state.SkipWithError("echo lost");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(sent));
    // Each message crosses the loopback once in each direction, so a batch of 64 counts 64 * 1024
    // * 2 = 131072 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(sent * kMessage * 2));
    conn->close();
    loop.poll(true);
}

// Connects a Beast client to the echo server, no-delay on, text frames.
void openBeast(wsit::websocket::stream<boost::asio::ip::tcp::socket>& ws)
{
    namespace net = boost::asio;
    ws.next_layer().connect({net::ip::make_address("127.0.0.1"), server().port()});
    // With Nagle's algorithm on, small writes could be held back until earlier ones are
    // acknowledged, and the wait would be measured instead of the client.
    ws.next_layer().set_option(net::ip::tcp::no_delay(true));
    ws.handshake("127.0.0.1:" + std::to_string(server().port()), "/");
    // Matches the Text opcode that ourStack passes to sendFrame.
    ws.text(true);
}

// Writes the whole batch before the first read, both with blocking calls, so up to 64 KiB of
// payload has to fit in the sockets and the server while nothing is read here.
void beastClient(benchmark::State& state, uint64_t inFlight)
{
    namespace net = boost::asio;
    net::io_context io;
    wsit::websocket::stream<net::ip::tcp::socket> ws(io);
    openBeast(ws);
    std::string msg(kMessage, 'x');
    wsit::beast::flat_buffer buffer;
    uint64_t sent = 0;
    for (auto _ : state) {
        for (uint64_t i = 0; i < inFlight; ++i) ws.write(net::buffer(msg));
        for (uint64_t i = 0; i < inFlight; ++i) {
            ws.read(buffer);
            // read appends to the buffer, so without this the messages would pile up in it.
            buffer.consume(buffer.size());
        }
        sent += inFlight;
    }
    state.SetItemsProcessed(static_cast<int64_t>(sent));
    state.SetBytesProcessed(static_cast<int64_t>(sent * kMessage * 2));
    wsit::beast::error_code ec;
    // The overload with an error code does not throw, so a failed close cannot spoil a finished
    // run.
    ws.close(wsit::websocket::close_code::normal, ec);
}

// The Beast client in the same asynchronous form as ours: one io_context driven by run_one, reads
// always pending, writes chained (Beast allows one at a time).
void beastAsyncClient(benchmark::State& state, uint64_t inFlight)
{
    namespace net = boost::asio;
    net::io_context io;
    wsit::websocket::stream<net::ip::tcp::socket> ws(io);
    openBeast(ws);
    std::string msg(kMessage, 'x');
    wsit::beast::flat_buffer buffer;
    uint64_t sent = 0, received = 0, toWrite = 0;
    bool failed = false;
    // Each handler starts the next read, which keeps exactly one pending. A std::function is used
    // because the handler has to name read itself.
    std::function<void()> read = [&] {
        ws.async_read(buffer, [&](wsit::beast::error_code ec, std::size_t) {
            if (ec) {
                failed = true;
                return;
            }
            buffer.consume(buffer.size());
            ++received;
            read();
        });
    };
    std::function<void()> write = [&] {
        ws.async_write(net::buffer(msg), [&](wsit::beast::error_code ec, std::size_t) {
            if (ec) {
                failed = true;
                return;
            }
            // toWrite counts the writes of the batch not completed yet. For 64 messages the loop
            // starts the first write and this line the other 63.
            if (--toWrite > 0) write();
        });
    };
    read();
    for (auto _ : state) {
        toWrite = inFlight;
        write();
        sent += inFlight;
        // The last echo can be read before the last write's handler has run. Without the toWrite
        // test the next batch could start a second async_write on the stream while one is still
        // outstanding.
        if (!pump(io, [&] { return (received == sent && toWrite == 0) || failed; }) || failed) {
            state.SkipWithError("echo lost");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(sent));
    state.SetBytesProcessed(static_cast<int64_t>(sent * kMessage * 2));
    // Closes the socket without a WebSocket close handshake, which makes the pending read complete
    // with an error.
    wsit::beast::get_lowest_layer(ws).close();
    io.restart();
    // Runs the aborted read's handler while the buffer, the flags and read, which it uses by
    // reference, still exist.
    io.poll();
}

} // namespace

int main(int argc, char** argv)
{
    return BenchSupport::runRounds(argc, argv, 7, [](int rounds) {
        for (uint64_t n : {uint64_t(1), uint64_t(64)}) {
            std::vector<BenchSupport::Contender> contenders = {
                {"tallik", [n](benchmark::State& st) { ourStack(st, n); }},
                {"beast", [n](benchmark::State& st) { beastClient(st, n); }},
                {"beast_async", [n](benchmark::State& st) { beastAsyncClient(st, n); }},
            };
            // Wall time is what counts: the server works on its own thread, and a client's CPU
            // time would leave out its waits.
            BenchSupport::registerRounds("WSEcho1KiB/" + std::to_string(n), contenders, rounds,
                                         [](benchmark::internal::Benchmark* b) { b->UseRealTime(); });
        }
    });
}

/*
 * Drives an in-memory stream through connect, read, write, timeout and close, and checks what the
 * attached recording protocol was told and which state the stream ended in. Most tests build a
 * Fixture, act on its stream, run the io_context until a counter changes and then assert on the
 * shared Counters. Completions arrive only while that loop is pumped, so a check placed before the
 * pumping sees the state in between. The OutputQueue tests at the end need no loop: they call the
 * queue's steps by hand in the order a write would.
 */
#include "ASIO/IOStream.h"

#include "ASIO/OutputQueue.h"
#include "Exception.h"
#include "TestSupport/AsioTestSupport.h"
#include "Utils/Buffer.h"
#include "Utils/StrBuffer.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::pumpUntil;
using TestSupport::RecordingProtocol;
using TestSupport::TestStream;
using Counters = RecordingProtocol::Counters;
using namespace std::chrono_literals;

struct Fixture {
    boost::asio::io_context ctx;
    std::shared_ptr<Counters> c = std::make_shared<Counters>();
    // Not owned here: the stream releases the protocol when it is destroyed, so this pointer is
    // good only while the stream lives. The counters are shared instead and can be read later.
    RecordingProtocol* protocol = nullptr;
    std::shared_ptr<TestStream> stream;

    explicit Fixture(uint32_t readSize = 0, uint32_t readMode = 1)
    {
        protocol = new RecordingProtocol(c, readSize, readMode);
        stream = TestStream::create(ctx, protocol);
    }
    // A failed ASSERT in here returns from this helper only; the calling test goes on with a
    // stream that is not connected.
    void connect()
    {
        stream->connect();
        ASSERT_TRUE(pumpUntil(ctx, [&] { return c->connected == 1; }));
    }
};

// One table over every failing step of a connect-read-write exchange: the protocol hears one
// error with the failing operation, then one disconnect, and the stream ends closed.
TEST(IOStreamTest, EveryFailingStepReachesTheProtocolOnceAndCloses)
{
    // failRead and failWrite are the ordinal of the operation that fails, counted from 1, with 0
    // for none. The code of the throwing row is not compared, as an exception has its own code,
    // -1.
    struct Case {
        const char* name;
        bool failConnect;
        uint32_t failRead;
        uint32_t failWrite;
        bool peerClose;
        bool throwOnData;
        uint32_t op;
        int32_t code;
    };
    const Case cases[] = {
        {"connect", true, 0, 0, false, false, ASIO::IOStream::CONNECT, 111},
        {"first read", false, 1, 0, false, false, ASIO::IOStream::READ, 5},
        {"second read", false, 2, 0, false, false, ASIO::IOStream::READ, 5},
        {"first write", false, 0, 1, false, false, ASIO::IOStream::WRITE, 32},
        {"peer closes", false, 0, 0, true, false, ASIO::IOStream::READ, 2},
        {"protocol throws", false, 0, 0, false, true, ASIO::IOStream::READ, 0},
    };
    for (const Case& k : cases) {
        // Reads of 4 bytes make "abcd" one full read, so that "efgh" belongs to a later one and
        // the "second read" row has something to fail on.
        Fixture f(4);
        f.stream->failConnect = k.failConnect;
        f.stream->failReadAt = k.failRead;
        f.stream->failWriteAt = k.failWrite;
        f.protocol->throwOnData = k.throwOnData;
        // Queued before the connect, so that a write is already waiting when the stream connects
        // and the "first write" row can fail.
        f.stream->send("ping", 4, 0);
        f.stream->connect();
        // Either outcome ends the wait, as the "connect" row never gets connected. The result is
        // not asserted; the checks below decide.
        pumpUntil(f.ctx, [&] { return f.c->connected == 1 || f.c->disconnected == 1; });
        f.stream->feed("abcd");
        if (k.peerClose) {
            // The data has to be delivered before the peer closes, so that the end of the stream
            // meets a read of its own and not the one carrying "abcd".
            ASSERT_TRUE(pumpUntil(f.ctx, [&] { return f.c->received == "abcd"; })) << k.name;
            f.stream->peerClose();
        } else {
            f.stream->feed("efgh");
        }
        ASSERT_TRUE(pumpUntil(f.ctx, [&] { return f.c->disconnected == 1; })) << k.name;
        // Runs what is still pending after the first disconnect, so that a second error or
        // disconnect would show in the counts.
        TestSupport::drain(f.ctx);
        ASSERT_EQ(f.c->errors.size(), 1u) << k.name;
        EXPECT_EQ(f.c->errors[0].op, k.op) << k.name;
        if (k.throwOnData) {
            EXPECT_EQ(f.c->errors[0].code, -1) << k.name;
            EXPECT_EQ(f.c->errors[0].message, "protocol refused the data") << k.name;
        } else {
            EXPECT_EQ(f.c->errors[0].code, k.code) << k.name;
        }
        EXPECT_EQ(f.c->disconnected, 1) << k.name;
        EXPECT_EQ(f.stream->state(), ASIO::IOStream::Closed) << k.name;
    }
}

TEST(IOStreamTest, CloseTwiceAndPostCloseOnAClosedStreamDisconnectOnce)
{
    Fixture f;
    f.connect();
    f.stream->close();
    f.stream->close();
    f.stream->postClose(true);
    // The posted close takes effect only when the loop runs; without this the count would be
    // checked too early to catch a second disconnect.
    TestSupport::drain(f.ctx);
    EXPECT_EQ(f.c->disconnected, 1);
}

TEST(IOStreamTest, SecondOnConnectedIsIgnored)
{
    Fixture f;
    f.connect();
    f.stream->onConnected();
    EXPECT_EQ(f.c->connected, 1);
    EXPECT_EQ(f.stream->state(), ASIO::IOStream::Connected);
}

TEST(IOStreamTest, PostCloseStateBeforeTheCloseRuns)
{
    for (bool now : {false, true}) {
        Fixture f(4);
        f.connect();
        f.stream->feed("abcd");
        // The loop has not run since the feed, so the read is still undelivered here. With true
        // the state turns to Closing inside the call; with false it stays Connected until the
        // posted close runs, which leaves the read its turn.
        f.stream->postClose(now);
        EXPECT_EQ(f.stream->state(), now ? ASIO::IOStream::Closing : ASIO::IOStream::Connected);
        ASSERT_TRUE(pumpUntil(f.ctx, [&] { return f.c->disconnected == 1; }));
        // Closing at once drops the read that would have completed before the close.
        EXPECT_EQ(f.c->received, now ? "" : "abcd") << now;
    }
}

TEST(IOStreamTest, FlushAndCloseWaitsForTheQueueOnlyWhileConnected)
{
    // stateAfter is the state right after flushAndClose(), before the loop runs. In the last row
    // the stream stays New with "bye" still queued: without a connection there is nothing to flush
    // to, and it is not closed either.
    struct Case {
        const char* name;
        bool connected;
        bool queued;
        uint32_t stateAfter;
        bool sent;
    };
    const Case cases[] = {
        {"empty queue closes at once", true, false, ASIO::IOStream::Closed, false},
        {"empty queue, not connected", false, false, ASIO::IOStream::Closed, false},
        {"queued data is flushed first", true, true, ASIO::IOStream::Flushing, true},
        {"queued data, not connected: nothing", false, true, ASIO::IOStream::New, false},
    };
    for (const Case& k : cases) {
        Fixture f;
        if (k.connected) f.connect();
        if (k.queued) f.stream->send("bye", 3, 0);
        f.stream->flushAndClose();
        EXPECT_EQ(f.stream->state(), k.stateAfter) << k.name;
        TestSupport::drain(f.ctx);
        if (k.sent) {
            EXPECT_EQ(f.stream->written, "bye") << k.name;
            EXPECT_EQ(f.stream->state(), ASIO::IOStream::Closed) << k.name;
            // A queue emptied by a closing flush is not announced to the protocol as all sent.
            EXPECT_EQ(f.c->allSent, 0) << k.name;
        }
    }
}

TEST(IOStreamTest, ReturnedDataIsServedFirstInOrder)
{
    // Reads of 3 do not line up with the returned pieces of 2, so the order has to hold across the
    // pieces and on into the fed bytes.
    Fixture f(3);
    f.stream->returnData(reinterpret_cast<const uint8_t*>("ab"), 2);
    // An empty return with a null pointer is accepted and adds nothing: the size below is 2 + 2 =
    // 4.
    f.stream->returnData(nullptr, 0);
    f.stream->returnData(reinterpret_cast<const uint8_t*>("cd"), 2);
    EXPECT_EQ(f.stream->returnedDataSize(), 4u);
    f.connect();
    f.stream->feed("ef");
    ASSERT_TRUE(pumpUntil(f.ctx, [&] { return f.c->received.size() == 6; }));
    EXPECT_EQ(f.c->received, "abcdef");
    EXPECT_EQ(f.stream->returnedDataSize(), 0u);
}

TEST(IOStreamTest, SwapReturnedDataHandsOverTheUntakenBytes)
{
    Fixture f;
    f.stream->returnData(reinterpret_cast<const uint8_t*>("xyz123"), 6);
    uint8_t two[2];
    EXPECT_EQ(f.stream->takeReturnedData(two, 2), 2u);
    Utils::Buffer mine(3, "abc");
    // A true exchange: "xy" was taken, so mine receives the remaining "z123" and the stream now
    // holds "abc".
    f.stream->swapReturnedData(mine);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mine.data()), mine.size()), "z123");
    uint8_t out[8];
    // Asking for more than there is yields what is there: 8 asked, 3 returned.
    uint32_t n = f.stream->takeReturnedData(out, 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), n), "abc");
}

TEST(IOStreamTest, OperationNames)
{
    Fixture f;
    EXPECT_STREQ(f.stream->ioOperationName(1), "READ");
    EXPECT_STREQ(f.stream->ioOperationName(2), "WRITE");
    EXPECT_STREQ(f.stream->ioOperationName(9), "UNKNOWN");
}

TEST(IOStreamTest, ReleasesItsProtocolAndQueuedBuffersWhenDestroyed)
{
    // The count covers all buffers of the process, so the test compares with the value at its
    // start and not with zero.
    int32_t live = Utils::IBuffer::liveCount.load();
    auto c = std::make_shared<Counters>();
    {
        boost::asio::io_context ctx;
        auto s = TestStream::create(ctx, new RecordingProtocol(c));
        // The stream is never connected, so the buffer stays queued and the stream has to release
        // it on destruction. The test gives its reference away and does not release it.
        s->sendBuffer(new Utils::StrBuffer("never sent"));
        EXPECT_EQ(s->sendQueueCount(), 1u);
        EXPECT_EQ(s->sendQueueSize(), 10u);
        EXPECT_EQ(Utils::IBuffer::liveCount.load(), live + 1);
    }
    EXPECT_EQ(c->released, 1);
    EXPECT_EQ(c->disconnected, 0); // destruction does not close
    EXPECT_EQ(Utils::IBuffer::liveCount.load(), live);
}

TEST(IOStreamTest, ProtocolErrorFromFailfClosesTheStream)
{
    Fixture f;
    f.connect();
    // The error and the close both happen inside this call; the checks follow without pumping the
    // loop.
    f.protocol->failf("bad %s", "thing");
    ASSERT_EQ(f.c->errors.size(), 1u);
    EXPECT_EQ(f.c->errors[0].op, ASIO::IOStream::READ);
    EXPECT_EQ(f.c->errors[0].message, "bad thing");
    EXPECT_EQ(f.c->disconnected, 1);
}

TEST(IOStreamTest, SilenceForTheWholeTimeoutIsAnIOTimeout)
{
    Fixture f;
    f.connect();
    // One second in 4 ticks is a tick every 250 ms, and a silent stream fails on the last of them.
    f.stream->setIOTimeOut(1, 4);
    EXPECT_EQ(f.stream->getIOTimeOutSec(), 1u);
    ASSERT_TRUE(pumpUntil(
        f.ctx, [&] { return f.c->disconnected == 1; }, 5000ms));
    ASSERT_EQ(f.c->errors.size(), 1u);
    EXPECT_EQ(f.c->errors[0].op, ASIO::IOStream::READ);
    EXPECT_EQ(f.c->errors[0].code, 138);
    EXPECT_EQ(f.c->errors[0].message, "IO Timeout");
    EXPECT_EQ(f.c->timerTicks, 3); // ticks 1..3 reach the protocol, the 4th is the timeout
}

TEST(IOStreamTest, ProtocolAnsweringTheTimerKeepsTheStreamAlive)
{
    Fixture f;
    f.protocol->keepAlive = true;
    f.connect();
    f.stream->setIOTimeOut(1, 10); // a tick every 100 ms
    // Waits past the tenth tick, where a silent stream would have timed out, so reaching 12 shows
    // that the answers restart the count.
    ASSERT_TRUE(pumpUntil(
        f.ctx, [&] { return f.c->timerTicks >= 12; }, 5000ms));
    EXPECT_EQ(f.c->disconnected, 0);
    f.stream->setIOTimeOut(0, 4); // off
    f.stream->close();
}

TEST(IOStreamTest, ZeroPeriodReportsOverrunsAndTimesOutAtOnce)
{
    Fixture f;
    f.connect();
    // Integer division leaves no wait between ticks when there are more ticks than milliseconds.
    // The stream must still end with a single ordinary timeout error.
    f.stream->setIOTimeOut(1, 2000); // 1000 / 2000 = 0 ms per tick
    ASSERT_TRUE(pumpUntil(
        f.ctx, [&] { return f.c->disconnected == 1; }, 5000ms));
    ASSERT_EQ(f.c->errors.size(), 1u);
    EXPECT_EQ(f.c->errors[0].code, 138);
}

TEST(OutputQueueTest, InFlightBuffersLeaveInOrderWithTheirFlags)
{
    ASIO::OutputQueue q;
    // push() returns true for the buffer that finds the queue empty and false for one that joins
    // others.
    EXPECT_TRUE(q.push(new Utils::StrBuffer("ab", 0)));
    EXPECT_FALSE(q.push(new Utils::StrBuffer("cde", Utils::IBuffer::BUF_NODELAY)));
    EXPECT_EQ(q.count, 2u);
    EXPECT_EQ(q.bytes, 5u);
    // The flags come back for the whole batch: 0 and BUF_NODELAY give BUF_NODELAY.
    EXPECT_EQ(q.pumpQueue(), uint32_t(Utils::IBuffer::BUF_NODELAY));
    // Queued during the write: not part of it.
    q.push(new Utils::StrBuffer("f", Utils::IBuffer::BUF_CLOSE_AFTER_SEND));
    EXPECT_EQ(q.inFlight().size(), 2u);
    // Completion removes the two buffers of the batch, 5 bytes, and leaves the one queued
    // meanwhile with its 1 byte.
    EXPECT_EQ(q.iosWriteComplete(), uint32_t(Utils::IBuffer::BUF_NODELAY));
    EXPECT_EQ(q.count, 1u);
    EXPECT_EQ(q.bytes, 1u);
    // A completion with nothing in flight leaves the waiting buffer alone; the next pumpQueue()
    // still finds it and its flag.
    EXPECT_EQ(q.iosWriteComplete(), 0u); // nothing in flight
    EXPECT_EQ(q.pumpQueue(), uint32_t(Utils::IBuffer::BUF_CLOSE_AFTER_SEND));
    EXPECT_EQ(q.iosWriteComplete(), uint32_t(Utils::IBuffer::BUF_CLOSE_AFTER_SEND));
    EXPECT_TRUE(q.empty());
}

TEST(OutputQueueTest, AWriteCompletionWithoutBuffersThrows)
{
    ASIO::OutputQueue q;
    q.push(new Utils::StrBuffer("ab"));
    q.pumpQueue();
    // The buffer is taken out behind the queue's back, so the test drops its reference itself. The
    // queue then has a write in flight but no buffer to complete.
    q.m_xSendQueue.front()->release();
    q.m_xSendQueue.clear();
    try {
        q.iosWriteComplete();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Connection::iosWriteComplete() - m_xSendQueue is empty !");
    }
}

} // namespace

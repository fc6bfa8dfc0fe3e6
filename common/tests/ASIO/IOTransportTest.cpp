/*
 * Puts a pass-through transport between an in-memory stream and a recording protocol, and checks
 * that data, sends, queries, errors and closes cross it in both directions. Bytes fed to the
 * bottom stream reach the transport's onDataReceived(), go into its ReadBuffer and from there into
 * the area the top protocol asked for; sends take the way down through sendBuffer(). The
 * ReadBuffer tests mostly connect the chain and then hand bytes to the buffer directly, leaving
 * the bottom stream out. Delivery of waiting bytes happens on the loop, so those tests drain it
 * before they look at what was received.
 */
#include "ASIO/IOTransport.h"

#include "ASIO/EventLoop.h"
#include "ASIO/ReadBuffer.h"
#include "Exception.h"
#include "TestSupport/AsioTestSupport.h"
#include "Utils/StrBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using TestSupport::pumpUntil;
using TestSupport::RecordingProtocol;
using TestSupport::TestStream;
using Counters = RecordingProtocol::Counters;

// A layer that passes bytes through unchanged, delivering upwards through a ReadBuffer.
class PassTransport : public ASIO::IOTransport {
public:
    // The counter belongs to the caller, since it is read after the transport is gone.
    PassTransport(ASIO::EventLoop& loop, Protocols::IProtocol* upper, int* destroyed)
        : IOTransport(loop, "PassTransport", upper), m_destroyed(destroyed)
    {}
    ~PassTransport() override { ++*m_destroyed; }

    // Requests from above are served by the ReadBuffer and do not reach the stream below, which
    // reads into m_area on its own schedule.
    void requestData(uint8_t* data, uint32_t size) override { readBuffer.requestData(data, size); }
    // Takes over the caller's reference: it is passed down, or released here when there is no
    // stream below, as nobody else would free the buffer.
    void sendBuffer(Utils::IBuffer* b) override
    {
        if (lowerStream())
            lowerStream()->sendBuffer(b);
        else
            b->release();
    }
    void onConnected(ASIO::IOStream* stream) override
    {
        IOTransport::onConnected(stream);
        // ReadSome passes bytes on as they come; an exact read would hold back anything short of
        // the 64 bytes of m_area.
        stream->readMode = ReadSome;
        stream->requestData(m_area, sizeof m_area);
        IOStream::onConnected(); // nothing to negotiate: connected upwards at once
    }
    bool onDataReceived(ASIO::IOStream*, uint8_t*& data, uint32_t& size) override
    {
        // On entry data and size describe what arrived, on return the area for the next read. The
        // bytes have to be handed on first, because that next read writes over the same m_area.
        readBuffer.onNewData(data, size);
        data = m_area;
        size = sizeof m_area;
        return true;
    }

    ASIO::ReadBuffer readBuffer{this};

private:
    int* m_destroyed;
    uint8_t m_area[64];
};

// Ownership runs upwards: bottom owns the transport, which owns the top protocol, so dropping
// bottom frees all of it. destroyed is declared before bottom and therefore still exists when that
// happens.
struct Chain {
    ASIO::EventLoop loop{false};
    std::shared_ptr<Counters> top = std::make_shared<Counters>();
    int destroyed = 0;
    PassTransport* transport;
    std::shared_ptr<TestStream> bottom;

    explicit Chain(uint32_t topRead = 4)
    {
        transport = new PassTransport(loop, new RecordingProtocol(top, topRead), &destroyed);
        bottom = TestStream::create(loop.ioContext(), transport);
    }
    void connect()
    {
        bottom->connect();
        ASSERT_TRUE(pumpUntil(loop.ioContext(), [&] { return top->connected == 1; }));
    }
};

TEST(IOTransportTest, QueriesWithoutAStreamBelowAnswerQuietly)
{
    // The chain is built but not connected, so the transport has no stream below it yet.
    Chain c;
    ASIO::IOTransport* t = c.transport;
    EXPECT_EQ(t->localAddress(), "LOST_IO_TRANSPORT");
    EXPECT_EQ(t->remoteAddress(), "LOST_IO_TRANSPORT");
    EXPECT_EQ(t->getIOTimeOutSec(), 0u);
    t->setIOTimeOut(20, 4);
    t->setNoDelay(true);
    EXPECT_EQ(t->setSysSNDBuf(1000), 0);
    EXPECT_EQ(t->getSysSNDBuf(), 0);
    EXPECT_EQ(t->setSysRCVBuf(1000), 0);
    EXPECT_EQ(t->getSysRCVBuf(), 0);
    // False although the count below is 0: without a lower stream the one answer cannot be derived
    // from the other.
    EXPECT_FALSE(t->isSendQueueEmpty());
    EXPECT_EQ(t->sendQueueCount(), 0u);
    EXPECT_EQ(t->sendQueueSize(), 0u);
    EXPECT_EQ(t->lowestStream(), t);
    // Returned bytes need a stream below to keep them, so this call throws where the setters above
    // are silently ignored.
    EXPECT_THROW(t->returnData(reinterpret_cast<const uint8_t*>("x"), 1), Exception);
}

TEST(IOTransportTest, AConnectedChainPassesQueriesDataAndSendsThrough)
{
    Chain c;
    c.connect();
    ASIO::IOTransport* t = c.transport;
    EXPECT_EQ(t->state(), ASIO::IOStream::Connected);
    EXPECT_EQ(t->localAddress(), "memory:1");
    EXPECT_EQ(t->lowestStream(), c.bottom.get());
    EXPECT_EQ(c.bottom->topStream(), t);
    t->setIOTimeOut(30, 4);
    EXPECT_EQ(c.bottom->getIOTimeOutSec(), 30u);
    // Switches the timeout off again before the loop is pumped.
    t->setIOTimeOut(0, 4);
    EXPECT_EQ(t->setSysSNDBuf(4096), 4096);
    // Twice the top's read size of 4, so the bytes need more than one read above although they are
    // fed in one piece.
    c.bottom->feed("abcdefgh");
    ASSERT_TRUE(pumpUntil(c.loop.ioContext(), [&] { return c.top->received == "abcdefgh"; }));
    t->send("ping", 4, 0);
    ASSERT_TRUE(pumpUntil(c.loop.ioContext(), [&] { return c.bottom->written == "ping"; }));
    ASSERT_TRUE(pumpUntil(c.loop.ioContext(), [&] { return c.top->allSent == 1; }));
    c.bottom->close();
}

TEST(IOTransportTest, ErrorsBelowReachTheTopWithTheTransportAsStream)
{
    // 1 fails the read that onConnected() starts, 2 the one after a read that brought data. In
    // both cases the top must hear of the connection before the error.
    for (uint32_t failRead : {1u, 2u}) {
        Chain c;
        c.bottom->failReadAt = failRead;
        c.connect();
        c.bottom->feed("abcd");
        ASSERT_TRUE(pumpUntil(c.loop.ioContext(), [&] { return c.top->disconnected == 1; })) << failRead;
        ASSERT_EQ(c.top->errors.size(), 1u);
        EXPECT_EQ(c.top->errors[0].op, ASIO::IOStream::READ);
        // The top protocol sits on the transport and knows no other stream, so the error must not
        // name the bottom one.
        EXPECT_EQ(c.top->errors[0].stream, c.transport);
        EXPECT_EQ(c.transport->state(), ASIO::IOStream::Closed);
        EXPECT_EQ(c.transport->lowerStream(), nullptr);
    }
}

TEST(IOTransportTest, ClosingTheTopClosesTheBottomAndTheChainIsFreedWithIt)
{
    Chain c;
    c.connect();
    c.transport->close();
    EXPECT_EQ(c.bottom->state(), ASIO::IOStream::Closed);
    EXPECT_EQ(c.top->disconnected, 1);
    // Closing does not free anything yet; the test still holds bottom.
    EXPECT_EQ(c.destroyed, 0);
    // Pending handlers may hold the stream too, so they are run before the last reference here is
    // dropped, and the loop is run once more after it for anything that posts.
    TestSupport::drain(c.loop.ioContext());
    c.bottom.reset();
    TestSupport::drain(c.loop.ioContext());
    EXPECT_EQ(c.destroyed, 1);
    EXPECT_EQ(c.top->released, 1);
}

TEST(IOTransportTest, ProtocolErrorsOfTheTopCloseTheWholeChain)
{
    Chain c;
    c.connect();
    // The top protocol's fail goes through its stream, the transport, to the bottom.
    c.transport->reportProtocolError(ASIO::IOStream::READ, ASIO::Error("refused"));
    EXPECT_EQ(c.bottom->state(), ASIO::IOStream::Closed);
    ASSERT_EQ(c.top->errors.size(), 1u);
    EXPECT_EQ(c.top->errors[0].message, "refused");
    EXPECT_EQ(c.top->disconnected, 1);
}

TEST(ReadBufferTest, BytesWithoutARequestWaitForTheNextOne)
{
    Chain c(0); // the top protocol asks for nothing by itself
    c.connect();
    ASIO::ReadBuffer& rb = c.transport->readBuffer;
    // With no request open the bytes are kept: 10 pending, then 10 - 4 = 6 after the one request
    // below.
    rb.onNewData(reinterpret_cast<const uint8_t*>("0123456789"), 10);
    EXPECT_EQ(rb.pendingSize(), 10u);
    // The buffer writes into this area later, from the loop, so it has to stay alive until the
    // drain.
    uint8_t area[4];
    c.transport->readMode = ASIO::IOStream::ReadExact;
    c.transport->requestData(area, 4);
    EXPECT_TRUE(c.top->received.empty()); // delivered on the loop, not inside the request
    TestSupport::drain(c.loop.ioContext());
    EXPECT_EQ(c.top->received, "0123");
    EXPECT_EQ(rb.pendingSize(), 6u);
    c.bottom->close();
}

TEST(ReadBufferTest, ExactReadsCollectAcrossDeliveriesAndSomeReadsTakeWhatCame)
{
    // In the first row three parts fill one read. In the second each part is delivered as it
    // comes; an exact read of 6 would have delivered none of those 4 bytes. In the third one part
    // serves three reads of 2.
    struct Case {
        uint32_t mode;
        uint32_t ask;
        std::vector<std::string> parts;
        std::string expect;
    };
    const Case cases[] = {
        {ASIO::IOStream::ReadExact, 6, {"ab", "cd", "ef"}, "abcdef"},
        {ASIO::IOStream::ReadSome, 6, {"ab", "cd"}, "abcd"},
        {ASIO::IOStream::ReadExact, 2, {"abcdef"}, "abcdef"},
    };
    for (const Case& k : cases) {
        Chain c(k.ask);
        c.transport->readMode = k.mode;
        c.connect();
        c.transport->readMode = k.mode; // the recording protocol sets its own mode on connect
        for (const auto& p : k.parts) {
            c.transport->readBuffer.onNewData(reinterpret_cast<const uint8_t*>(p.data()),
                                              static_cast<uint32_t>(p.size()));
            TestSupport::drain(c.loop.ioContext());
        }
        EXPECT_EQ(c.top->received, k.expect);
        c.bottom->close();
    }
}

TEST(ReadBufferTest, DirectWritesGoUpWhenTheAreaIsFullOrFlushed)
{
    // An empty write skips the area and only flushes.
    struct Step {
        std::string write; // into freeArea(), then commit()
        bool flush;
        std::string receivedAfter;
    };
    struct Case {
        const char* name;
        uint32_t mode;
        uint32_t ask;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"some: partial writes wait for the flush",
         ASIO::IOStream::ReadSome,
         6,
         {{"ab", false, ""}, {"cd", false, ""}, {"", true, "abcd"}, {"ef", true, "abcdef"}}},
        {"some: a full area goes at once", ASIO::IOStream::ReadSome, 4, {{"abcd", false, "abcd"}}},
        {"exact: a flush does not end the read",
         ASIO::IOStream::ReadExact,
         4,
         {{"ab", true, ""}, {"cd", false, "abcd"}}},
    };
    for (const Case& k : cases) {
        Chain c(k.ask);
        c.connect();
        // Set after connect(), since the recording protocol sets a mode of its own when it is
        // connected.
        c.transport->readMode = k.mode;
        ASIO::ReadBuffer& rb = c.transport->readBuffer;
        for (const Step& st : k.steps) {
            if (!st.write.empty()) {
                uint32_t room = 0;
                // Points into the area the top asked for, past what is already committed, with
                // room as the space left: after "ab" and "cd" in an area of 6 that is 2. Writing
                // there does not count until commit().
                uint8_t* area = rb.freeArea(room);
                ASSERT_NE(area, nullptr) << k.name;
                ASSERT_GE(room, st.write.size()) << k.name;
                std::memcpy(area, st.write.data(), st.write.size());
                rb.commit(static_cast<uint32_t>(st.write.size()));
            }
            if (st.flush) rb.flush();
            // Checked without draining: commit() and flush() deliver within the call, unlike a
            // request that finds bytes waiting.
            EXPECT_EQ(c.top->received, st.receivedAfter) << k.name;
        }
        c.bottom->close();
    }
}

TEST(ReadBufferTest, NoDirectAreaWhileEarlierBytesWait)
{
    Chain c(0);
    c.connect();
    ASIO::ReadBuffer& rb = c.transport->readBuffer;
    rb.onNewData(reinterpret_cast<const uint8_t*>("xy"), 2);
    uint8_t area[4];
    c.transport->readMode = ASIO::IOStream::ReadSome;
    c.transport->requestData(area, 4);
    // Starts at 1 so that the 0 below is known to be written by freeArea().
    uint32_t room = 1;
    // "xy" came first but is delivered only when the loop runs. Writing into the requested area
    // now would put later bytes ahead of it, so no area is offered.
    EXPECT_EQ(rb.freeArea(room), nullptr);
    EXPECT_EQ(room, 0u);
    TestSupport::drain(c.loop.ioContext());
    EXPECT_EQ(c.top->received, "xy");
    c.bottom->close();
}

} // namespace

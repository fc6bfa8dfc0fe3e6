// The presenter stream's whiteboard duties without a network: painter ids as asked for, and the
// answers to participants' draw-info requests.
#include "Qorvane/AClient.h"
#include "Qorvane/AHostStream.h"
#include "Qorvane/AWBHostStream.h"
#include "Qorvane/StdTaskThread.h"

#include "../Codec/FakeStream.h"

#include "ASIO/EventLoop.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>

using QorvaneTest::FakeStream;
using QorvaneTest::Packet;

namespace {

uint32_t nowSeconds()
{
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

RefObj::Ptr<Packet> rdata(uint32_t type, std::vector<uint8_t> body)
{
    auto p = RefObj::Ptr<Packet>::adopt(new Packet);
    p->rtype = type;
    p->sender = 9;
    p->body = std::move(body);
    return p;
}

} // namespace

class HostStreamTest : public ::testing::Test {
protected:
    ASIO::EventLoop loop{false};
    RefObj::Ptr<Qorvane::AClient> client = RefObj::Ptr<Qorvane::AClient>::adopt(new Qorvane::AClient(loop, nullptr));
    RefObj::Ptr<Qorvane::AHostStream> host =
        RefObj::Ptr<Qorvane::AHostStream>::adopt(new Qorvane::AHostStream(*client, "7"));
};

TEST_F(HostStreamTest, PainterIdsAreTakenKeptOrMadeFromTheClock)
{
    const uint32_t before = nowSeconds();
    host->requestPainterID(Qorvane::AHostStream::kSomePainterId);
    const uint32_t made = host->painterId();
    EXPECT_GE(made, before);
    EXPECT_LE(made, nowSeconds());
    host->requestPainterID(Qorvane::AHostStream::kSomePainterId);
    EXPECT_EQ(host->painterId(), made) << "kept";
    host->requestPainterID(Qorvane::AHostStream::kNewPainterId);
    EXPECT_EQ(host->painterId(), made + 1);
    ASSERT_NE(host->painter(), nullptr);
    EXPECT_EQ(host->painter()->painterId(), made + 1);
    host->requestPainterID(0);
    EXPECT_EQ(host->painter(), nullptr);
}

TEST_F(HostStreamTest, DrawInfoRequestsAreAnsweredOnlyWhenWholeAndOtherTypesSkipped)
{
    auto* stream = new FakeStream;
    host->attachQVStream(stream);
    host->requestPainterID(5);
    const int32_t point[2] = {30, -4};
    std::vector<uint8_t> whole(8);
    std::memcpy(whole.data(), point, 8);
    stream->rdata.push_back(rdata(2, std::vector<uint8_t>(whole.begin(), whole.begin() + 7)));
    stream->rdata.push_back(rdata(3, whole));
    stream->rdata.push_back(rdata(2, whole));
    host->onStreamRData();
    EXPECT_TRUE(stream->rdata.empty());
    ASSERT_EQ(stream->appData.size(), 1u) << "only the whole request is answered";
    ASSERT_EQ(stream->appData[0].size(), 20u);
    uint32_t answer[5];
    std::memcpy(answer, stream->appData[0].data(), 20);
    EXPECT_EQ(answer[0], 2u);
    EXPECT_EQ(static_cast<int32_t>(answer[1]), 30);
    EXPECT_EQ(static_cast<int32_t>(answer[2]), -4);
    EXPECT_EQ(answer[3], host->myUserId()) << "nothing drawn: the presenter itself";
    EXPECT_EQ(answer[4], 1000000u);
}

TEST_F(HostStreamTest, ReliableDataBeforeThePainterWaitsForIt)
{
    TestSupport::LogCapture log;
    auto* stream = new FakeStream;
    host->attachQVStream(stream);
    const int32_t point[2] = {1, 2};
    std::vector<uint8_t> whole(8);
    std::memcpy(whole.data(), point, 8);
    stream->rdata.push_back(rdata(2, whole));
    stream->rdata.push_back(rdata(2, whole));
    host->onStreamRData();
    EXPECT_EQ(log.count(Log::PNC, "Qorvane::RData received but white board not configured"), 1u);
    EXPECT_EQ(stream->rdata.size(), 2u) << "nothing is taken without a painter";
    host->requestPainterID(5);
    host->onStreamRData();
    EXPECT_TRUE(stream->rdata.empty());
    EXPECT_EQ(stream->appData.size(), 2u) << "both requests answered once the painter exists";
}

TEST_F(HostStreamTest, ATaskDroppedUnrunReleasesItsStream)
{
    // A thread that never runs its queue, as one stopped with tasks still queued.
    auto thread = RefObj::Ptr<Qorvane::StdTaskThread>::adopt(new Qorvane::StdTaskThread("IDLE"));
    host->setTaskThread(thread);
    host->requestPainterID(3);
    EXPECT_EQ(host->refCount(), 2) << "the queued task holds the stream";
    host->setTaskThread(nullptr);
    thread = nullptr;
    EXPECT_EQ(host->refCount(), 1);
}

TEST_F(HostStreamTest, ANewPainterIdIsAnnouncedAfterTheOldOneIsWithdrawn)
{
    auto* stream = new FakeStream;
    host->attachQVStream(stream);
    host->requestPainterID(5);
    host->requestPainterID(Qorvane::AHostStream::kNewPainterId);
    EXPECT_EQ(QorvaneTest::announcedPainters(*stream), (std::vector<uint32_t>{5, 0, 6}));
}

TEST_F(HostStreamTest, AWhiteboardHostResizesItsPainterThroughTheRoleWhenTheImageSizeChanges)
{
    TestSupport::LogCapture log;
    auto wb = RefObj::Ptr<Qorvane::AWBHostStream>::adopt(new Qorvane::AWBHostStream(*client, "8", 77, 64, 32));
    ASSERT_NE(wb->painter(), nullptr);
    const uint32_t before = wb->painter()->changeCount();
    wb->setImageSize(100, 50);
    EXPECT_EQ(wb->painter()->painterId(), 77u) << "the same painter, resized";
    EXPECT_EQ(wb->painter()->picture().width(), 100);
    EXPECT_EQ(wb->painter()->picture().height(), 50);
    EXPECT_NE(wb->painter()->changeCount(), before);
    bool resized = false;
    for (const auto& r : log.records())
        resized = resized || r.text.find("] resize painter 77 (100x50)") != std::string::npos;
    EXPECT_TRUE(resized);
}

TEST_F(HostStreamTest, AWhiteboardHostTakesItsPainterIdAsGiven)
{
    TestSupport::LogCapture log;
    // Not a request: even the value that asks a host to generate an id is the painter's id here.
    auto wb = RefObj::Ptr<Qorvane::AWBHostStream>::adopt(
        new Qorvane::AWBHostStream(*client, "8", 0xFFFFFFFFu, 64, 32));
    ASSERT_NE(wb->painter(), nullptr);
    EXPECT_EQ(wb->painter()->painterId(), 0xFFFFFFFFu);
    EXPECT_EQ(wb->painter()->picture().width(), 64);
    for (const auto& r : log.records()) EXPECT_EQ(r.text.find("painter ID"), std::string::npos) << r.text;
}

namespace {

class Board : public Qorvane::AWBHostStream {
public:
    using AWBHostStream::AWBHostStream;
    using AWBHostStream::app_flushPaint;
    using AWBHostStream::painterChangedSinceFlush;
    // The stream's own resizePainter, called from outside.
    void callResizePainter(uint32_t id, int32_t width, int32_t height, uint32_t background)
    {
        resizePainter(id, width, height, background);
    }
    // (painter id, width, height, background) of every resizePainter after construction.
    std::vector<std::array<uint32_t, 4>> resizes;

protected:
    void resizePainter(uint32_t id, int32_t width, int32_t height, uint32_t background) override
    {
        resizes.push_back({id, static_cast<uint32_t>(width), static_cast<uint32_t>(height), background});
        AWBHostStream::resizePainter(id, width, height, background);
    }
};

} // namespace

TEST_F(HostStreamTest, AWhiteboardHostFlushesOnlyWhatChangedSinceItsLastFlush)
{
    auto wb = RefObj::Ptr<Board>::adopt(new Board(*client, "8", 77, 64, 32));
    auto* stream = new FakeStream;
    wb->attachQVStream(stream);
    EXPECT_TRUE(wb->painterChangedSinceFlush()) << "a new stream gets the board at the first tick";
    wb->app_flushPaint();
    EXPECT_FALSE(wb->painterChangedSinceFlush()) << "an idle board queues nothing";
    wb->painter()->requestDrawInfo(10, 10);
    EXPECT_TRUE(wb->painterChangedSinceFlush());
    wb->app_flushPaint();
    EXPECT_FALSE(wb->painterChangedSinceFlush());
    wb->attachQVStream(nullptr);
}

TEST_F(HostStreamTest, ANewPainterIdAskedThroughTheStreamBaseGoesThroughResizePainter)
{
    auto wb = RefObj::Ptr<Board>::adopt(new Board(*client, "8", 77, 64, 32));
    Qorvane::ADPStream& base = *wb;
    base.requestPainterID(Qorvane::AHostStream::kNewPainterId);
    ASSERT_NE(wb->painter(), nullptr);
    EXPECT_EQ(wb->painter()->painterId(), 78u);
    // The old painter is dropped, the new one made at the board's size on opaque white.
    using R = std::vector<std::array<uint32_t, 4>>;
    EXPECT_EQ(wb->resizes, (R{{0, 0, 0, 0}, {78, 64, 32, 0xFFFFFFFFu}}));
    EXPECT_EQ(wb->painter()->picture().pixels()[0], 0xFFFFFFFFu);
}

TEST_F(HostStreamTest, AWhiteboardPainterMadeAtAnotherSizeSetsTheBoardsSize)
{
    auto wb = RefObj::Ptr<Board>::adopt(new Board(*client, "8", 77, 64, 32));
    wb->callResizePainter(77, 100, 50, Qorvane::AWBHostStream::kWhite);
    // Asking for the current id again re-applies the board's size: the one the painter took.
    wb->requestPainterID(Qorvane::AHostStream::kSomePainterId);
    ASSERT_NE(wb->painter(), nullptr);
    EXPECT_EQ(wb->painter()->picture().width(), 100);
    EXPECT_EQ(wb->painter()->picture().height(), 50);
    // Dropping the painter keeps the size for the next one.
    wb->callResizePainter(0, 0, 0, 0);
    wb->requestPainterID(Qorvane::AHostStream::kNewPainterId);
    ASSERT_NE(wb->painter(), nullptr);
    EXPECT_EQ(wb->painter()->picture().width(), 100);
}

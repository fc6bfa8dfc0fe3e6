// The participant stream fed by hand: the presenter's commit of this user's strokes takes effect
// with the next decoded picture, the one that shows them, not when the draw state arrives.
#include "Qorvane/AClient.h"
#include "Qorvane/AParticipantStream.h"
#include "Qorvane/Encoder.h"

#include "../Codec/FakeStream.h"

#include "ASIO/EventLoop.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/Pump.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <type_traits>

using QorvaneTest::FakeStream;
using QorvaneTest::Packet;

namespace {

class Client : public Qorvane::AClient {
public:
    explicit Client(ASIO::EventLoop& loop) : AClient(loop, nullptr) { m_nodeId = 5; }
};

class Viewer : public Qorvane::AParticipantStream {
public:
    using AParticipantStream::AParticipantStream;
    using AParticipantStream::app_flushPaint;
    using AParticipantStream::painterChangedSinceFlush;
    int changes = 0;
    int painterChanges = 0;
    int pictures = 0;
    // (painter id, width, height, background) of every resizePainter.
    std::vector<std::array<uint32_t, 4>> resizes;

protected:
    void app_onScreenDecoded() override { ++pictures; }
    void app_onWhiteBoardChanged() override { ++changes; }
    void painterChanged() override { ++painterChanges; }
    void resizePainter(uint32_t id, int32_t width, int32_t height, uint32_t background) override
    {
        resizes.push_back({id, static_cast<uint32_t>(width), static_cast<uint32_t>(height), background});
        AParticipantStream::resizePainter(id, width, height, background);
    }
};

RefObj::Ptr<Packet> property(uint32_t key, std::vector<uint32_t> words)
{
    auto p = RefObj::Ptr<Packet>::adopt(new Packet);
    p->kind = 6;
    words.push_back(key);
    p->body.resize(words.size() * 4);
    std::memcpy(p->body.data(), words.data(), p->body.size());
    return p;
}

} // namespace

// A viewer attached to a DP stream, and the presenter's encoder whose packets it is fed.
class ParticipantStreamTest : public ::testing::Test {
protected:
    ParticipantStreamTest() { enc.setStream(&presenter); }
    // The presenter announces painterId and sends its first picture; the viewer asks for a painter.
    void showFirstPicture(uint32_t painterId)
    {
        viewer->attachQVStream(stream);
        enc.encode(picture, true, false);
        stream->incoming.push_back(property(0x80000000u, {painterId}));
        for (auto& p : presenter.packets) stream->incoming.push_back(p);
        presenter.packets.clear();
        viewer->requestPainterID(1);
        viewer->onStreamData();
    }

    ASIO::EventLoop loop{false};
    RefObj::Ptr<Client> client = RefObj::Ptr<Client>::adopt(new Client(loop));
    RefObj::Ptr<Viewer> viewer = RefObj::Ptr<Viewer>::adopt(new Viewer(*client));
    FakeStream* stream = new FakeStream;
    FakeStream presenter;
    Qorvane::Encoder enc;
    std::vector<uint8_t> screen = std::vector<uint8_t>(64 * 32 * 4, 120);
    const Qorvane::Picture picture{screen.data(), 64 * 4, 64, 32};
};

TEST_F(ParticipantStreamTest, ACommitTakesEffectWithThePictureThatShowsIt)
{
    showFirstPicture(7);
    ASSERT_TRUE(viewer->ready());
    ASSERT_NE(viewer->painter(), nullptr);
    EXPECT_EQ(viewer->painter()->painterId(), 7u);

    // The presenter took over item 1 up to version 2: the state alone changes nothing yet.
    stream->incoming.push_back(property(5u | 0x80000000u, {1, 2}));
    stream->incoming.push_back(property(9u | 0x80000000u, {3, 3})); // another user's
    viewer->onStreamData();
    EXPECT_EQ(viewer->painter()->hostState(), (WhiteBoard::State{0, 0}));
    EXPECT_EQ(viewer->changes, 0);
    // The frame that shows it carries one block over the unchanged screen.
    enc.encode(picture, true, true);
    ASSERT_EQ(presenter.packets.size(), 1u);
    stream->incoming.push_back(presenter.packets[0]);
    viewer->onStreamData();
    EXPECT_EQ(viewer->painter()->hostState(), (WhiteBoard::State{1, 2}));
    EXPECT_EQ(viewer->changes, 1);
    viewer->attachQVStream(nullptr);
}

// The role decodes; what a decoded picture becomes is the viewer's alone: the role has no body
// for it, so no viewer can leave it out.
TEST_F(ParticipantStreamTest, EachDecodedPictureGoesToTheViewerThatMustShowIt)
{
    static_assert(std::is_abstract_v<Qorvane::AParticipantStream>);
    showFirstPicture(7);
    EXPECT_EQ(viewer->pictures, 1);
    enc.encode(picture, true, true);
    for (auto& p : presenter.packets) stream->incoming.push_back(p);
    viewer->onStreamData();
    EXPECT_EQ(viewer->pictures, 2);
    viewer->attachQVStream(nullptr);
}

TEST_F(ParticipantStreamTest, ADetachWithOnlyTheClientsListLeftLogsTheUnusedStream)
{
    TestSupport::LogCapture log;
    viewer->attachQVStream(stream);
    viewer->attachQVStream(nullptr);
    EXPECT_EQ(log.countContaining("detached QV stream from unused stream"), 0u) << "held by the test";
    stream = new FakeStream;
    viewer->attachQVStream(stream);
    client->addStream(viewer);
    Viewer* listed = viewer.get();
    viewer = nullptr;
    // The client's list is the only holder once the loop ran what the attachments queued.
    ASSERT_TRUE(TestSupport::pumpUntil(loop, [&] { return listed->refCount() == 1; }));
    listed->attachQVStream(nullptr);
    EXPECT_EQ(log.countContaining("detached QV stream from unused stream"), 1u);
}

TEST_F(ParticipantStreamTest, TheArrowColourOutlivesAPainterChange)
{
    showFirstPicture(7);
    ASSERT_NE(viewer->painter(), nullptr);
    EXPECT_EQ(viewer->painter()->arrowColour(), Qorvane::AParticipantStream::kFirstArrowColour);
    viewer->painter()->setArrowColour(0xFF00FF00u);

    // The presenter changes its painter: the new one has the chosen colour.
    stream->incoming.push_back(property(0x80000000u, {8}));
    viewer->onStreamData();
    ASSERT_NE(viewer->painter(), nullptr);
    EXPECT_EQ(viewer->painter()->painterId(), 8u);
    EXPECT_EQ(viewer->painter()->arrowColour(), 0xFF00FF00u);
    viewer->attachQVStream(nullptr);
}

TEST_F(ParticipantStreamTest, TheFlushTimerSendsStrokesWhileAttachedAndStopsOnDetach)
{
    showFirstPicture(7);
    ASSERT_NE(viewer->painter(), nullptr);
    viewer->painter()->beginStroke(5, 5, 0xFF0000FFu);
    ASSERT_TRUE(TestSupport::pumpUntil(loop, [&] { return !stream->sentRData.empty(); }));
    EXPECT_EQ(stream->sentRData.front().first, 1u) << "a whiteboard item";
    EXPECT_TRUE(viewer->flushing());
    viewer->attachQVStream(nullptr);
    EXPECT_TRUE(TestSupport::pumpUntil(loop, [&] { return !viewer->flushing(); }));
}

TEST_F(ParticipantStreamTest, TheFlushTimerQueuesNothingUntilThePainterFirstChanges)
{
    showFirstPicture(7);
    ASSERT_NE(viewer->painter(), nullptr);
    EXPECT_FALSE(viewer->painterChangedSinceFlush()) << "an untouched whiteboard costs no flush";
    viewer->painter()->requestDrawInfo(3, 4);
    EXPECT_TRUE(viewer->painterChangedSinceFlush()) << "a draw-info question is sent at the next tick";
    viewer->app_flushPaint();
    EXPECT_TRUE(viewer->painterChangedSinceFlush()) << "a participant never records its flushes";
    viewer->attachQVStream(nullptr);
}

TEST_F(ParticipantStreamTest, AReattachedStreamResendsWhatThePresenterHasNotCommitted)
{
    showFirstPicture(7);
    ASSERT_NE(viewer->painter(), nullptr);
    viewer->painter()->beginStroke(5, 5, 0xFF0000FFu);
    viewer->app_flushPaint();
    ASSERT_EQ(stream->sentRData.size(), 1u);
    const std::vector<uint8_t> first = stream->sentRData[0].second;

    // The DP stream comes back; the presenter announces the same painter before its first picture.
    auto* again = new FakeStream;
    viewer->attachQVStream(again);
    EXPECT_FALSE(viewer->ready());
    viewer->app_flushPaint();
    EXPECT_TRUE(again->sentRData.empty()) << "nothing goes out before the presenter is ready";
    again->incoming.push_back(property(0x80000000u, {7}));
    enc.encode(picture, true, true);
    for (auto& p : presenter.packets) again->incoming.push_back(p);
    presenter.packets.clear();
    viewer->onStreamData();
    ASSERT_TRUE(viewer->ready());
    ASSERT_NE(viewer->painter(), nullptr);
    EXPECT_TRUE(viewer->painter()->hostReady());
    // Nothing was committed: the stroke is written again from the first item.
    viewer->app_flushPaint();
    ASSERT_EQ(again->sentRData.size(), 1u);
    EXPECT_EQ(again->sentRData[0].first, 1u);
    EXPECT_EQ(again->sentRData[0].second, first);
    viewer->attachQVStream(nullptr);
}

TEST_F(ParticipantStreamTest, ANewScreenSizeResizesThePainter)
{
    showFirstPicture(7);
    ASSERT_NE(viewer->painter(), nullptr);
    EXPECT_EQ(viewer->painter()->picture().width(), 64);
    const uint32_t before = viewer->painter()->changeCount();
    const int told = viewer->painterChanges;

    std::vector<uint8_t> wide(96 * 48 * 4, 60);
    enc.encode(Qorvane::Picture{wide.data(), 96 * 4, 96, 48}, true, false);
    for (auto& p : presenter.packets) stream->incoming.push_back(p);
    presenter.packets.clear();
    viewer->onStreamData();
    ASSERT_NE(viewer->painter(), nullptr);
    EXPECT_EQ(viewer->painter()->painterId(), 7u);
    EXPECT_EQ(viewer->painter()->picture().width(), 96);
    EXPECT_EQ(viewer->painter()->picture().height(), 48);
    EXPECT_GT(viewer->painter()->changeCount(), before);
    EXPECT_EQ(viewer->painterChanges, told + 1); // the agent hears of the new size
    viewer->attachQVStream(nullptr);
}

TEST_F(ParticipantStreamTest, APainterIdOfZeroDropsThePainterWithTheRoleAndTheStreamLines)
{
    showFirstPicture(7);
    ASSERT_NE(viewer->painter(), nullptr);
    TestSupport::LogCapture log;
    stream->incoming.push_back(property(0x80000000u, {0}));
    viewer->onStreamData();
    EXPECT_EQ(viewer->painter(), nullptr);
    size_t role = 0, base = 0;
    for (const auto& r : log.records()) {
        role += r.text.find("Qorvane::AParticipantStream[") == 0 && r.text.ends_with("] reset painter");
        base += r.text.find("Qorvane::ADPStream[") == 0 && r.text.ends_with("] reset painter");
    }
    EXPECT_EQ(role, 1u);
    EXPECT_EQ(base, 1u) << "the painter is dropped as by the stream's resizePainter";
    viewer->attachQVStream(nullptr);
}

TEST_F(ParticipantStreamTest, ThePainterComesAndGoesThroughResizePainter)
{
    showFirstPicture(7);
    ASSERT_NE(viewer->painter(), nullptr);
    using R = std::vector<std::array<uint32_t, 4>>;
    EXPECT_EQ(viewer->resizes, (R{{7, 64, 32, 0}})) << "the presenter's painter at the picture's size";
    // Asked through the stream base, as the application holds it: 0 withdraws the request.
    Qorvane::ADPStream& base = *viewer;
    base.requestPainterID(0);
    EXPECT_EQ(viewer->painter(), nullptr);
    EXPECT_EQ(viewer->resizes, (R{{7, 64, 32, 0}, {0, 0, 0, 0}}));
    viewer->attachQVStream(nullptr);
}

// The desktop stream on a capture thread that is the test's own thread (tasks run when it says):
// pictures are encoded only with a DP stream, and the draw states a tick takes over go out at the
// start of the next tick, before a frame that carries a block even when nothing changed.
#include "Qorvane/AClient.h"
#include "Qorvane/CaptureListener.h"
#include "Qorvane/CaptureThread.h"
#include "Qorvane/DesktopCaptureStream.h"
#include "WhiteBoard/RemotePainter.h"

#include "../Codec/FakeStream.h"

#include "ASIO/EventLoop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>

using QorvaneTest::FakeStream;
using QorvaneTest::Packet;

namespace {

class InlineCapture : public Qorvane::CaptureThread {
public:
    InlineCapture() { setInstance(this); }
    ~InlineCapture() override { setInstance(nullptr); }
    bool postTask(std::function<void()> task) override
    {
        tasks.push_back(std::move(task));
        return true;
    }
    void runTasks()
    {
        while (!tasks.empty()) {
            auto t = std::move(tasks.front());
            tasks.pop_front();
            t();
        }
    }
    bool addListener(Qorvane::CaptureListener* l) override
    {
        listener = l;
        return true;
    }
    void removeListener(Qorvane::CaptureListener* l) override
    {
        if (l == listener) listener = nullptr;
        l->removed();
    }
    void tick(const Qorvane::Picture& picture)
    {
        runTasks();
        listener->beforeGrab();
        if (listener->wantsFrames()) listener->onImage(&picture, 1);
    }
    Qorvane::CaptureListener* listener = nullptr;
    std::deque<std::function<void()>> tasks;
};

size_t drawStates(const FakeStream& s)
{
    size_t n = 0;
    for (const auto& p : s.properties)
        if (p.first != 0x80000000u && (p.first & 0x80000000u)) ++n;
    return n;
}

size_t frames(const FakeStream& s)
{
    size_t n = 0;
    for (const auto& p : s.packets) n += p->kind == 9 ? 1 : 0;
    return n;
}

// Keeps the answer to the application's own draw-info request.
class Desktop : public Qorvane::DesktopCaptureStream {
public:
    using DesktopCaptureStream::DesktopCaptureStream;
    WhiteBoard::LocalPainter::Nearest answer;
    int answers = 0;

protected:
    void app_onDrawInfo(const WhiteBoard::LocalPainter::Nearest& info) override
    {
        answer = info;
        ++answers;
    }
};

} // namespace

TEST(DesktopCaptureStream, DrawStatesFollowThePictureThatShowsThem)
{
    InlineCapture capture;
    ASIO::EventLoop loop{false};
    auto client = RefObj::Ptr<Qorvane::AClient>::adopt(new Qorvane::AClient(loop, nullptr));
    auto host = RefObj::Ptr<Desktop>::adopt(new Desktop(*client, "7"));
    ASSERT_TRUE(host->startListening());
    ASSERT_NE(capture.listener, nullptr);
    std::vector<uint8_t> screen(64 * 48 * 4, 200);
    const Qorvane::Picture picture{screen.data(), 64 * 4, 64, 48};
    EXPECT_FALSE(capture.listener->wantsFrames()) << "no DP stream yet";

    auto* stream = new FakeStream;
    host->attachQVStream(stream);
    host->requestPainterID(5);
    capture.tick(picture);
    ASSERT_EQ(frames(*stream), 1u);

    // A participant's stroke arrives between ticks; its state waits for the capture.
    WhiteBoard::RemotePainter participant(5, 9, 64, 48, 0);
    participant.beginStroke(5, 5, 0xFF0000FFu);
    participant.extendStroke(40, 5);
    WhiteBoard::ItemBuffer record(256);
    ASSERT_TRUE(participant.writeNextItem(record));
    auto p = RefObj::Ptr<Packet>::adopt(new Packet);
    p->rtype = 1;
    p->sender = 9;
    p->body.assign(record.data(), record.data() + record.length());
    stream->rdata.push_back(p);
    host->onStreamRData();
    capture.runTasks();
    EXPECT_EQ(drawStates(*stream), 0u);

    capture.tick(picture); // takes the state over; the picture is unchanged: no frame
    EXPECT_EQ(drawStates(*stream), 0u);
    EXPECT_EQ(frames(*stream), 1u);
    capture.tick(picture); // sends it, then a frame with one block
    EXPECT_EQ(drawStates(*stream), 1u);
    EXPECT_EQ(stream->properties.back().first, 9u | 0x80000000u);
    EXPECT_EQ(frames(*stream), 2u);

    // The application's own question is answered at the next tick.
    host->painter()->requestDrawInfo(20, 6);
    EXPECT_EQ(host->answers, 0);
    capture.tick(picture);
    ASSERT_EQ(host->answers, 1);
    EXPECT_EQ(host->answer.owner, 9u) << "the participant's stroke";
    EXPECT_LT(host->answer.distance, 3u);
    capture.tick(picture);
    EXPECT_EQ(host->answers, 1) << "asked once, answered once";

    host->stopListening();
    EXPECT_EQ(capture.listener, nullptr);
    host->attachQVStream(nullptr);
    capture.runTasks();
}

TEST(DesktopCaptureStream, ThePainterComesWithTheFirstPictureAndFollowsItsSize)
{
    InlineCapture capture;
    ASIO::EventLoop loop{false};
    auto client = RefObj::Ptr<Qorvane::AClient>::adopt(new Qorvane::AClient(loop, nullptr));
    auto host = RefObj::Ptr<Desktop>::adopt(new Desktop(*client, "7"));
    ASSERT_TRUE(host->startListening());
    auto* stream = new FakeStream;
    host->attachQVStream(stream);
    capture.runTasks();
    const auto announced = [&] { return QorvaneTest::announcedPainters(*stream); };

    host->requestPainterID(5);
    capture.runTasks();
    EXPECT_EQ(host->painter(), nullptr) << "no picture, no size yet";
    EXPECT_TRUE(announced().empty());

    std::vector<uint8_t> screen(64 * 48 * 4, 200);
    capture.tick(Qorvane::Picture{screen.data(), 64 * 4, 64, 48});
    ASSERT_NE(host->painter(), nullptr);
    EXPECT_EQ(host->painter()->picture().width(), 64);
    EXPECT_EQ(host->painter()->picture().height(), 48);
    EXPECT_EQ(announced(), std::vector<uint32_t>{5});

    capture.tick(Qorvane::Picture{screen.data(), 32 * 4, 32, 16});
    ASSERT_NE(host->painter(), nullptr);
    EXPECT_EQ(host->painter()->painterId(), 5u);
    EXPECT_EQ(host->painter()->picture().width(), 32);
    EXPECT_EQ(host->painter()->picture().height(), 16);
    EXPECT_EQ(announced(), std::vector<uint32_t>{5}) << "the same painter, resized";

    // A new id withdraws the old painter; the new one has the captured size at once.
    host->requestPainterID(Qorvane::AHostStream::kNewPainterId);
    capture.runTasks();
    ASSERT_NE(host->painter(), nullptr);
    EXPECT_EQ(host->painter()->painterId(), 6u);
    EXPECT_EQ(host->painter()->picture().width(), 32);
    EXPECT_EQ(announced(), (std::vector<uint32_t>{5, 0, 6}));

    host->requestPainterID(0);
    capture.runTasks();
    EXPECT_EQ(host->painter(), nullptr);
    EXPECT_EQ(announced(), (std::vector<uint32_t>{5, 0, 6, 0}));

    host->stopListening();
    host->attachQVStream(nullptr);
    capture.runTasks();
}

namespace {

// A participant's one-record whiteboard item: a clear of its own items.
RefObj::Ptr<Packet> clearFrom(uint32_t user)
{
    auto p = RefObj::Ptr<Packet>::adopt(new Packet);
    p->rtype = 1;
    p->sender = user;
    p->body = {3, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    return p;
}

} // namespace

// A listening desktop stream with a DP stream and painter 5, after its first frame.
class DesktopCaptureTicks : public ::testing::Test {
protected:
    DesktopCaptureTicks()
    {
        EXPECT_TRUE(host->startListening());
        host->attachQVStream(stream);
        host->requestPainterID(5);
        capture.tick(picture);
        EXPECT_EQ(frames(*stream), 1u);
    }
    ~DesktopCaptureTicks() override
    {
        host->stopListening();
        host->attachQVStream(nullptr);
        capture.runTasks();
    }
    // Participants' items, applied on the capture thread.
    void receive(const std::vector<uint32_t>& users)
    {
        for (uint32_t u : users) stream->rdata.push_back(clearFrom(u));
        host->onStreamRData();
    }

    InlineCapture capture;
    ASIO::EventLoop loop{false};
    RefObj::Ptr<Qorvane::AClient> client = RefObj::Ptr<Qorvane::AClient>::adopt(new Qorvane::AClient(loop, nullptr));
    RefObj::Ptr<Desktop> host = RefObj::Ptr<Desktop>::adopt(new Desktop(*client, "7"));
    std::vector<uint8_t> screen = std::vector<uint8_t>(64 * 48 * 4, 200);
    const Qorvane::Picture picture{screen.data(), 64 * 4, 64, 48};
    FakeStream* stream = new FakeStream;
};

TEST_F(DesktopCaptureTicks, StatesSentWithoutAPictureStillForceABlockIntoTheNextFrame)
{
    receive({9});
    capture.tick(picture); // takes the state over
    // The next tick sends it, but the grab gives no picture.
    capture.runTasks();
    capture.listener->beforeGrab();
    capture.listener->onImage(nullptr, 1);
    EXPECT_EQ(drawStates(*stream), 1u);
    EXPECT_EQ(frames(*stream), 1u);
    // The unchanged screen's next frame still carries the block that shows the state.
    capture.tick(picture);
    EXPECT_EQ(frames(*stream), 2u);
}

TEST_F(DesktopCaptureTicks, PendingStatesGrowTheRingBy128RecordsAndGoOutInOrder)
{
    EXPECT_EQ(host->pendingCapacity(), 0u);
    receive({1000});
    capture.tick(picture);
    EXPECT_EQ(host->pendingStates(), 1u);
    EXPECT_EQ(host->pendingCapacity(), 128u);

    // 130 users in one tick: the ring grows once more, by the same step.
    std::vector<uint32_t> many;
    for (uint32_t u = 1; u <= 130; ++u) many.push_back(u);
    receive(many);
    capture.tick(picture); // sends the first state, takes the 130 over
    EXPECT_EQ(host->pendingStates(), 130u);
    EXPECT_EQ(host->pendingCapacity(), 256u);
    capture.tick(picture);
    EXPECT_EQ(host->pendingStates(), 0u);
    std::vector<uint32_t> users;
    for (const auto& p : stream->properties)
        if (p.first != 0x80000000u && (p.first & 0x80000000u)) users.push_back(p.first & 0x0FFFFFFFu);
    ASSERT_EQ(users.size(), 131u);
    EXPECT_EQ(users[0], 1000u);
    EXPECT_EQ(std::vector<uint32_t>(users.begin() + 1, users.end()), many);
}

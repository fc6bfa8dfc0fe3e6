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

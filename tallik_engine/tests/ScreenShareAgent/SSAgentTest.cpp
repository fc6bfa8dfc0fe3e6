// The screen-sharing agent and the local cursor capture: remote cursor shapes, positions and
// shared images reach the viewer (or are kept or dropped without one), and the 30 ms sample sends
// the position every time and the shape when it changed or a stream asked for it.
#include "Log/Levels.h"
#include "QVDesktopCaptureThread.h"
#include "SSE/QVPacket.h"
#include "TKE/Conf/SSAgent.h"
#include "TestSupport/LogCapture.h"

#include <boost/asio/io_context.hpp>
#include <gtest/gtest.h>

#include <cstring>

using qv::SSE::QVPacket;
using TKE::Conf::CursorCapture;
using TKE::Conf::SSAgent;
using TKE::UI::Texture;
using TKE::UI::VideoViewer;

namespace {

// Opens the viewer's protected share state to the tests. Both readers copy under the share lock
// and return the copy, so what a test checks comes from one moment.
struct TestViewer : VideoViewer {
    Texture::Ptr createTexture() override { return Texture::Ptr::adopt(new Texture()); }
    TKE::UI::CursorShape::Ptr shape()
    {
        m_shareLock.lock();
        auto s = m_share.cursorShape;
        m_shareLock.unlock();
        return s;
    }
    ScreenShare share()
    {
        m_shareLock.lock();
        ScreenShare s = m_share;
        m_shareLock.unlock();
        return s;
    }
};

// Builds the property's bytes with the product's own writer, so the tests state the hot spot and
// image and not the packet layout.
std::vector<uint8_t> shapeProperty(const std::vector<uint8_t>& png, int32_t hx, int32_t hy)
{
    std::vector<uint8_t> out;
    QVPacket::writeCursorShape(out, hx, hy, png);
    return out;
}

// The capture thread's cursor as a test sets it.
class FakeCaptureThread : public QVCapture::QVDesktopCaptureThread {
public:
    FakeCaptureThread() : QVCapture::QVDesktopCaptureThread({}, nullptr) {}
    void start() override {}
    void stop() override {}
    // Runs the task at once on the caller's thread, so its effects are there when post returns.
    void post(std::function<void()> task) override { task(); }
    void getCursorPos(CursorPos& p) override
    {
        // Leaves p untouched when there is no answer, so the caller's own starting value decides
        // what is sent.
        if (!answers) return;
        p = pos;
        // A change is reported once and then forgotten. A capture that fails to read the shape
        // must therefore remember by itself that one is due.
        pos.shapeChanged = false;
    }
    bool getCursorShape(ShapeRecord& s) override
    {
        ++shapeQueries;
        // The record is filled even when the query reports failure, so a capture that ignored the
        // result would send a shape and fail the test.
        s = shape;
        return shapeOk;
    }
    bool answers = true;
    CursorPos pos;
    ShapeRecord shape{{0x89, 'P', 'N', 'G'}, 3, 4};
    bool shapeOk = true;
    int shapeQueries = 0;
};

struct RecordingSink : CursorCapture::Sink {
    void setCursorPositions(const std::vector<qv::ScreenSharingEngine::Cursor>& c) override
    {
        for (const auto& p : c) positions.emplace_back(p.x, p.y);
    }
    void setProperty(uint32_t id, const std::vector<uint8_t>& data) override { properties.emplace_back(id, data); }
    std::vector<std::pair<int32_t, int32_t>> positions;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> properties;
};

class SSAgentTest : public ::testing::Test {
protected:
    void SetUp() override { log.clear(); }
    // Runs what the agent posted to the engine thread.
    void drain()
    {
        // An io_context that ran out of work counts as stopped, and poll would then return without
        // running anything. Restarting it first lets drain be called repeatedly.
        io.restart();
        io.poll();
    }
    TestSupport::LogCapture& log = TestSupport::LogCapture::get();
    boost::asio::io_context io;
    RefObj::Ptr<FakeCaptureThread> thread = RefObj::Ptr<FakeCaptureThread>::adopt(new FakeCaptureThread());
    // The agent is given the address of io and a getter that reads thread, so both are declared
    // before it and outlive it.
    SSAgent agent{&io, [this] { return thread.get(); }};
    RefObj::Ptr<TestViewer> viewer = RefObj::Ptr<TestViewer>::adopt(new TestViewer());
};

TEST_F(SSAgentTest, AShapeWithoutAViewerIsKeptForTheNextAndOtherPacketsLeaveIt)
{
    const std::vector<uint8_t> png{1, 2, 3, 4, 5};
    auto packet = shapeProperty(png, 7, 9);
    agent.onQVPropertyChanged(0x452, packet.data(), uint32_t(packet.size()));
    EXPECT_TRUE(log.has(Log::EVT, "hs: 7 x 9"));

    // Another packet type and a broken packet change nothing.
    std::vector<uint8_t> other = packet;
    // Byte 4 is the low byte of the packet's type: 0x452 (1106) becomes 0x453 (1107), while the
    // property id passed beside it stays the same.
    other[4] = 0x53;
    agent.onQVPropertyChanged(0x452, other.data(), uint32_t(other.size()));
    EXPECT_EQ(log.count(Log::WRN, "TKE:: Ignore QV propery packet 1107"), 1u);
    // Four bytes short, the packet ends before its five-byte image does and cannot be opened.
    std::vector<uint8_t> broken(packet.begin(), packet.end() - 4);
    agent.onQVPropertyChanged(0x452, broken.data(), uint32_t(broken.size()));
    EXPECT_EQ(log.count(Log::PNC, "TKE:: Fail open QV packet for property 0x00000452 ( 1106 )"), 1u);

    // Attaching is what hands over the kept shape. It must be the first one, with hot spot 7 x 9,
    // untouched by the two packets refused since.
    agent.setViewer(viewer);
    auto shape = viewer->shape();
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->image(), png);
    EXPECT_EQ(shape->length(), png.size());
    EXPECT_EQ(shape->hotX(), 7);
    EXPECT_EQ(shape->hotY(), 9);

    // With a viewer a new shape goes there on the engine thread.
    auto next = shapeProperty({8}, 1, 2);
    agent.onQVPropertyChanged(0x452, next.data(), uint32_t(next.size()));
    EXPECT_EQ(viewer->shape()->image(), png) << "not before the engine thread runs";
    drain();
    EXPECT_EQ(viewer->shape()->image(), std::vector<uint8_t>{8});
}

TEST_F(SSAgentTest, PositionsAndImagesWithoutAViewerAreDropped)
{
    // Four bytes a pixel, 3 wide and 2 high: 24 bytes, with rows of 12 bytes, the stride passed
    // below.
    std::vector<uint8_t> pixels(4 * 3 * 2, 7);
    viewer->start();
    bool waited = false;
    // Takes the place of the wait for the image to be drawn. The assignment both marks that the
    // handover was reached and returns true, so no drawing thread is needed.
    viewer->shareWait = [&](std::unique_lock<std::mutex>&, std::condition_variable&, std::chrono::milliseconds,
                            const std::function<bool()>&) { return waited = true; };

    agent.onCursorPositions({{10, 20}});
    agent.onScreenImage({pixels.data(), 12, 3, 2});
    drain();
    // Both coordinates at kNoCursorPos mean that no position has ever arrived.
    EXPECT_EQ(viewer->nextCursorPos(), std::make_pair(VideoViewer::kNoCursorPos, VideoViewer::kNoCursorPos));
    EXPECT_FALSE(waited);

    agent.setViewer(viewer);
    agent.onCursorPositions({{10, 20}, {11, 21}});
    drain();
    // Positions delivered in one batch are handed out one per call, in the order they came.
    EXPECT_EQ(viewer->nextCursorPos(), std::make_pair(10, 20));
    EXPECT_EQ(viewer->nextCursorPos(), std::make_pair(11, 21));
    agent.onScreenImage({pixels.data(), 12, 3, 2});
    EXPECT_TRUE(waited) << "handed over on the calling thread";
    EXPECT_EQ(viewer->share().width, 3u);
    EXPECT_EQ(viewer->share().visible, (std::array<int32_t, 4>{0, 0, 3, 2}));

    // Let go: nothing more reaches it.
    agent.setViewer(nullptr);
    agent.onCursorPositions({{50, 60}});
    drain();
    // With nothing new queued the last position is repeated, so a leaked 50, 60 would show here
    // instead of 11, 21.
    EXPECT_EQ(viewer->nextCursorPos(), std::make_pair(11, 21));
}

TEST_F(SSAgentTest, TheCaptureSendsThePositionEveryTickAndTheShapeWhenAsked)
{
    RecordingSink sink;
    agent.startCursorCapture(sink);
    CursorCapture* capture = agent.cursorCapture();
    ASSERT_NE(capture, nullptr);
    EXPECT_TRUE(capture->running());
    EXPECT_EQ(capture->period(), 30u);
    // A second start keeps the first capture.
    RecordingSink other;
    agent.startCursorCapture(other);
    EXPECT_EQ(agent.cursorCapture(), capture);

    // One sample: what the fake thread reports, whether a stream starts just before, and whether a
    // shape must go out along with the position.
    struct Step {
        const char* what;
        QVCapture::QVDesktopCaptureThread::CursorPos pos;
        bool answers, streamStarted, shapeOk;
        bool shapeSent;
    };
    const int32_t hidden = CursorCapture::kHidden;
    // The steps are one sequence and their order matters. A shape is due at the start, after a
    // change and after a stream start, and stays due until a read succeeds. So the seventh step
    // sends none because the read fails, and the eighth sends it although its own sample reports
    // no change.
    const Step steps[] = {
        {"first sample carries the shape", {100, 200, false}, true, false, true, true},
        {"unchanged: position only", {101, 200, false}, true, false, true, false},
        {"shape changed", {102, 200, true}, true, false, true, true},
        {"a stream started: shape again", {103, 200, false}, true, true, true, true},
        {"hidden cursor", {hidden, hidden, false}, true, false, true, false},
        {"failed query sends the hidden position", {5, 5, false}, false, false, true, false},
        {"shape changed but unreadable", {104, 200, true}, true, false, false, false},
        {"read on the next sample", {105, 200, false}, true, false, true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        thread->pos = s.pos;
        thread->answers = s.answers;
        thread->shapeOk = s.shapeOk;
        if (s.streamStarted) agent.onQVStreamStarted(7);
        sink.positions.clear();
        sink.properties.clear();
        // The sample is taken by hand. This test never runs io, so the timer cannot add samples
        // and each step sees exactly one.
        capture->tick();
        // For the unanswered query the fake holds 5, 5, but the hidden pair must go out, so a
        // stale position would be noticed.
        const auto expected = s.answers ? std::make_pair(s.pos.x, s.pos.y) : std::make_pair(hidden, hidden);
        EXPECT_EQ(sink.positions, (std::vector<std::pair<int32_t, int32_t>>{expected}));
        // Stops the test on a wrong count, because the checks below index the first property.
        ASSERT_EQ(sink.properties.size(), s.shapeSent ? 1u : 0u);
        if (s.shapeSent) {
            EXPECT_EQ(sink.properties[0].first, 0x452u);
            EXPECT_EQ(sink.properties[0].second, shapeProperty(thread->shape.png, 3, 4));
        }
    }
    EXPECT_TRUE(other.positions.empty());

    // The capture writes to a sink that is local to this test, so it is stopped while that sink
    // still exists.
    agent.stopCursorCapture();
    EXPECT_EQ(agent.cursorCapture(), nullptr);
}

TEST_F(SSAgentTest, WithoutACaptureThreadASampleSendsNothing)
{
    RecordingSink sink;
    CursorCapture capture(sink, io, [] { return static_cast<QVCapture::QVDesktopCaptureThread*>(nullptr); });
    // No thread at all differs from a thread that gives no answer: there the hidden position is
    // sent, here not even that.
    capture.tick();
    EXPECT_TRUE(sink.positions.empty());
    EXPECT_TRUE(sink.properties.empty());
}

} // namespace

TEST_F(SSAgentTest, AnImageBeforeTheViewerIsAskedForAgainOnceOneIsAttached)
{
    std::vector<uint8_t> pixels(4 * 3 * 2, 7);
    viewer->start();
    int lent = 0;
    // Counts the images lent; the comparison is true from the first one on, so the handover never
    // waits.
    viewer->shareWait = [&](std::unique_lock<std::mutex>&, std::condition_variable&, std::chrono::milliseconds,
                            const std::function<bool()>&) { return ++lent > 0; };

    EXPECT_FALSE(agent.wantsImage()) << "nothing came yet";
    // The share's images come before the conference window attached its viewer.
    agent.onScreenImage({pixels.data(), 12, 3, 2});
    EXPECT_FALSE(agent.wantsImage()) << "nobody to show it to yet";
    agent.onScreenImage({pixels.data(), 12, 3, 2});
    EXPECT_EQ(log.count(Log::WRN, "screen image without a viewer"), 1u) << "once until a viewer takes one";
    agent.setViewer(viewer);
    // Two things must come together: an image that found no viewer, and a viewer attached now.
    // Either alone leaves the answer false, as the checks above show.
    EXPECT_TRUE(agent.wantsImage()) << "the picture that went nowhere is asked for again";

    agent.onScreenImage({pixels.data(), 12, 3, 2});
    EXPECT_EQ(lent, 1);
    EXPECT_FALSE(agent.wantsImage()) << "the viewer has a picture now";

    // An empty picture changes nothing; a viewer let go and another attached asks again.
    agent.onScreenImage({pixels.data(), 0, 0, 0});
    // A picture of size 0 x 0 neither counts as missed nor takes away the one the viewer has.
    EXPECT_FALSE(agent.wantsImage());
    agent.setViewer(nullptr);
    agent.onScreenImage({pixels.data(), 12, 3, 2});
    agent.setViewer(viewer);
    // The image that came while no viewer was attached makes the agent ask again, although this
    // same viewer was served before.
    EXPECT_TRUE(agent.wantsImage());
}

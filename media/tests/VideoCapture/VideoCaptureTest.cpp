/*
 * Checks the synthetic camera, the choice between it and real devices, the V4L2 format mapping,
 * the hot-plug monitors and the drawing of the test pattern. The camera tests attach a
 * CountingSink, wait until enough frames have come, stop the capture and then look at what was
 * collected. Each frame carries its number in the picture, so a lost, repeated or unreadable frame
 * shows as a counter that differs from its position. Sinks are declared before the modules that
 * feed them, because the capture thread writes into them until it is stopped.
 */
#include "Media/Video/Capture/ScriptedVideoDeviceMonitor.h"
#include "Media/Video/Capture/TestPatternCamera.h"
#include "Media/Video/Capture/UdevVideoDeviceMonitor.h"
#include "Media/Video/Capture/V4l2DeviceInfo.h"
#include "Media/Video/Capture/VideoCaptureFactory.h"
#include "Media/Video/TestPattern.h"

#include "TestSupport/ScopedEnv.h"
#include "TestSupport/WaitFor.h"

#include <gtest/gtest.h>
#include <libyuv/convert_argb.h>
#include <linux/videodev2.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

using namespace Media::Video;
using namespace Media::Video::Capture;
using TestSupport::ScopedEnv;

namespace {

// Collects the frame count, the last size and every counter under one mutex. Tests read the fields
// directly only once the capture has stopped; while it runs they go through count().
class CountingSink final : public VideoSinkInterface {
public:
    void OnFrame(const VideoFrame& frame) override
    {
        std::lock_guard lock(mutex);
        width = frame.width();
        height = frame.height();
        // An unreadable counter is stored as 0xffff instead of being skipped, so it keeps its
        // place and fails the comparison with its index.
        counters.push_back(TestPattern::ReadCounter(*frame.buffer).value_or(0xffff));
        if (keep) {
            const I420Buffer& p = *frame.buffer;
            // Four bytes per pixel and no row padding, so pixel x, y starts at (y * width + x) *
            // 4. The vector belongs to the test and is overwritten by each frame.
            keep->resize(size_t(p.width()) * p.height() * 4);
            libyuv::I420ToARGB(p.dataY(), p.strideY(), p.dataU(), p.strideU(), p.dataV(), p.strideV(), keep->data(),
                               p.width() * 4, p.width(), p.height());
        }
        ++frames;
    }
    int count()
    {
        std::lock_guard lock(mutex);
        return frames;
    }
    std::mutex mutex;
    int frames = 0, width = 0, height = 0;
    std::vector<uint16_t> counters;
    std::vector<uint8_t>* keep = nullptr; // the last frame as ARGB
};

} // namespace

TEST(TestPatternCamera, ListsOneDeviceWithYuy2AndI420Capabilities)
{
    TestPatternCamera::Info info({});
    ASSERT_EQ(info.NumberOfDevices(), 1u);
    char name[256] = {}, id[1024] = {}, product[128] = {};
    // The lengths are one less than the arrays, which start zeroed, so the last byte remains a
    // terminator. The id written here is the key for the capability calls below.
    ASSERT_EQ(info.GetDeviceName(0, name, 255, id, 1023, product, 127), 0);
    EXPECT_STREQ(name, "Test Pattern Camera");
    EXPECT_EQ(info.GetDeviceName(1, name, 255, id, 1023, product, 127), -1);
    ASSERT_EQ(info.NumberOfCapabilities(id), 6);
    EXPECT_EQ(info.NumberOfCapabilities("another"), 0);
    VideoCaptureCapability cap;
    ASSERT_EQ(info.GetCapability(id, 0, cap), 0);
    EXPECT_EQ(cap, (VideoCaptureCapability{1280, 720, 30, VideoType::kYUY2, false}));
    ASSERT_EQ(info.GetCapability(id, 3, cap), 0);
    EXPECT_EQ(cap.videoType, VideoType::kI420);
    // Six capabilities have the indices 0 to 5, so 6 is the first one past the end.
    EXPECT_EQ(info.GetCapability(id, 6, cap), -1);
    // A short buffer takes the first bytes only.
    char shortName[5] = {};
    // Four bytes of "Test Pattern Camera" fit, and the zeroed fifth byte ends the string. Null
    // with length 0 leaves out the id and the product.
    ASSERT_EQ(info.GetDeviceName(0, shortName, 4, nullptr, 0, nullptr, 0), 0);
    EXPECT_STREQ(shortName, "Test");
}

TEST(TestPatternCamera, CapturesTheMovingPatternWithARisingCounterAndStopsForGood)
{
    for (VideoType type : {VideoType::kYUY2, VideoType::kI420}) {
        SCOPED_TRACE(VideoTypeName(type));
        CountingSink sink; // outlives the camera's thread
        auto module = makeRef<TestPatternCamera::Module>(TestPatternCamera::Options{});
        module->RegisterCaptureDataCallback(&sink);
        ASSERT_EQ(module->StartCapture({1280, 720, 30, type, false}), 0);
        EXPECT_TRUE(module->CaptureStarted());
        ASSERT_TRUE(TestSupport::waitFor([&] { return sink.count() >= 5; }));
        ASSERT_EQ(module->StopCapture(), 0);
        // Taken after the stop, since more than the five awaited frames may have arrived before
        // it.
        const int frames = sink.count();
        EXPECT_FALSE(module->CaptureStarted());
        // Stopped means joined: nothing more arrives, also after a second stop.
        EXPECT_EQ(module->StopCapture(), 0);
        EXPECT_EQ(sink.count(), frames);
        EXPECT_EQ(sink.width, 1280);
        EXPECT_EQ(sink.height, 720);
        // Equality with the index proves that counting starts at 0 and that no frame is lost,
        // repeated or out of order. No lock is needed, as the camera's thread has ended.
        for (size_t i = 0; i < sink.counters.size(); ++i) EXPECT_EQ(sink.counters[i], i);
        VideoCaptureCapability settings;
        module->CaptureSettings(settings);
        EXPECT_EQ(settings.videoType, type);
        EXPECT_EQ(module->FramesRefused(), 0u);
    }
}

TEST(TestPatternCamera, RefusesCapabilitiesItDoesNotHave)
{
    auto module = makeRef<TestPatternCamera::Module>(TestPatternCamera::Options{});
    // The first request has a known type at a size that is not offered, the second an offered size
    // with a type that is not; each must be refused on its own.
    EXPECT_EQ(module->StartCapture({1920, 1080, 30, VideoType::kYUY2, false}), -1);
    EXPECT_EQ(module->StartCapture({1280, 720, 30, VideoType::kMJPEG, false}), -1);
    EXPECT_FALSE(module->CaptureStarted());
}

TEST(TestPatternCamera, StalledCameraStartsButNeverDelivers)
{
    CountingSink stalledSink, runningSink; // outlive the cameras' threads
    auto stalled = makeRef<TestPatternCamera::Module>(TestPatternCamera::Options{0, true, std::nullopt});
    // The running camera serves as the clock: five frames from it show that the stalled one had
    // time to deliver, without a fixed sleep.
    auto running = makeRef<TestPatternCamera::Module>(TestPatternCamera::Options{});
    stalled->RegisterCaptureDataCallback(&stalledSink);
    running->RegisterCaptureDataCallback(&runningSink);
    ASSERT_EQ(stalled->StartCapture({320, 180, 30, VideoType::kI420, false}), 0);
    ASSERT_EQ(running->StartCapture({320, 180, 30, VideoType::kI420, false}), 0);
    // While the healthy camera of the same rate delivers frames, the stalled one gives none.
    ASSERT_TRUE(TestSupport::waitFor([&] { return runningSink.count() >= 5; }));
    EXPECT_TRUE(stalled->CaptureStarted());
    EXPECT_EQ(stalledSink.count(), 0);
    stalled->StopCapture(); // joins the waiting thread
}

TEST(TestPatternCamera, TintPaintsThePictureAboveTheCounterInOneColour)
{
    // Six hex digits in either case are accepted. Four digits, or six characters with a non-hex
    // one among them, give no tint at all, not a partly read value.
    for (auto [value, tint] : {std::pair<const char*, std::optional<uint32_t>>{"ff8000", 0xff8000u},
                               {"00C0ff", 0x00c0ffu}, {"ff80", std::nullopt}, {"ff80zz", std::nullopt}}) {
        SCOPED_TRACE(value);
        ScopedEnv env("TK_TEST_CAMERA_TINT", value);
        EXPECT_EQ(TestPatternCamera::FromEnvironment().tint, tint);
    }
    std::vector<uint8_t> argb; // with the sink, outlives the camera's thread
    CountingSink sink;
    sink.keep = &argb;
    auto module = makeRef<TestPatternCamera::Module>(TestPatternCamera::Options{0, false, 0x2060e0});
    module->RegisterCaptureDataCallback(&sink);
    ASSERT_EQ(module->StartCapture({640, 360, 30, VideoType::kI420, false}), 0);
    ASSERT_TRUE(TestSupport::waitFor([&] { return sink.count() >= 3; }));
    // The capture is stopped before the sink's mutex is taken. Holding it across the stop could
    // block for good, with the camera's thread waiting in OnFrame and the stop waiting for that
    // thread.
    module->StopCapture();
    // Every point above the counter band is the tint (within rounding), the counter still reads.
    std::lock_guard lock(sink.mutex);
    // The counter band is the lowest sixth, 60 of 360 rows, so it starts at row 300 and y = 290 is
    // still above it. The points cover the first and the last column.
    for (auto [x, y] : {std::pair{0, 0}, {320, 100}, {639, 290}}) {
        const uint8_t* px = argb.data() + (size_t(y) * 640 + x) * 4; // B, G, R, A
        // The tint 0x2060e0 is red 0x20, green 0x60 and blue 0xe0. The trip through YUV and back
        // rounds, hence the margin of 4.
        EXPECT_NEAR(px[2], 0x20, 4) << x << "," << y;
        EXPECT_NEAR(px[1], 0x60, 4) << x << "," << y;
        EXPECT_NEAR(px[0], 0xe0, 4) << x << "," << y;
    }
    for (size_t i = 0; i < sink.counters.size(); ++i) EXPECT_EQ(sink.counters[i], i);
}

TEST(VideoCaptureFactory, TestCameraIsSelectedBySetting)
{
    {
        ScopedEnv env("TK_TEST_CAMERA", "1");
        auto info = VideoCaptureFactory::CreateDeviceInfo();
        ASSERT_EQ(info->NumberOfDevices(), 1u);
        EXPECT_TRUE(VideoCaptureFactory::Create(TestPatternCamera::kUniqueId));
        // With the test camera selected a real node is refused, so a test run cannot fall back to
        // hardware.
        EXPECT_FALSE(VideoCaptureFactory::Create("/dev/video0"));
    }
    // The variable was set only inside the block above. This part assumes that the surrounding
    // environment does not select the test camera itself.
    EXPECT_FALSE(VideoCaptureFactory::TestCameraSelected());
    EXPECT_FALSE(VideoCaptureFactory::Create(TestPatternCamera::kUniqueId));
}

TEST(V4l2DeviceInfo, MapsFormatsAndSkipsNodesThatDoNotCapture)
{
    const struct {
        uint32_t fourcc;
        VideoType type;
    } table[] = {
        {V4L2_PIX_FMT_YUYV, VideoType::kYUY2},   {V4L2_PIX_FMT_UYVY, VideoType::kUYVY},
        {V4L2_PIX_FMT_NV12, VideoType::kNV12},   {V4L2_PIX_FMT_YUV420, VideoType::kI420},
        {V4L2_PIX_FMT_MJPEG, VideoType::kMJPEG}, {V4L2_PIX_FMT_H264, VideoType::kUnknown},
    };
    for (const auto& row : table) {
        EXPECT_EQ(V4l2DeviceInfo::typeOfFourcc(row.fourcc), row.type);
        // The way back is checked only for uncompressed types; kUnknown stands for any fourcc
        // without a mapping, so it has no single code to return to.
        if (row.type != VideoType::kUnknown && row.type != VideoType::kMJPEG) {
            EXPECT_EQ(V4l2DeviceInfo::fourccOfType(row.type), row.fourcc);
        }
    }
    // One path exists but is no capture node, the other does not exist. Both are left out of the
    // count, so index 0 is already out of range.
    V4l2DeviceInfo info({"/dev/null", "/nonexistent/video0"});
    EXPECT_EQ(info.NumberOfDevices(), 0u);
    char name[256] = {};
    EXPECT_EQ(info.GetDeviceName(0, name, 255, nullptr, 0, nullptr, 0), -1);
    EXPECT_EQ(info.NumberOfCapabilities("/dev/null"), 0);
}

TEST(VideoDeviceMonitor, ScriptedHotPlugReachesTheCallbackOnItsThread)
{
    ScriptedVideoDeviceMonitor monitor;
    std::atomic<int> arrivals{0}, removals{0};
    std::atomic<bool> otherThread{true};
    const auto self = std::this_thread::get_id();
    ASSERT_TRUE(monitor.Start([&](bool arrival, const std::string& node) {
        // Starts true and is only ever cleared, so a single call on the test's own thread is
        // remembered. It proves something only together with the two counts awaited below.
        if (std::this_thread::get_id() == self) otherThread = false;
        (arrival ? arrivals : removals)++;
        EXPECT_EQ(node, TestPatternCamera::kUniqueId);
    }));
    monitor.Announce(true, TestPatternCamera::kUniqueId);
    monitor.Announce(false, TestPatternCamera::kUniqueId);
    ASSERT_TRUE(TestSupport::waitFor([&] { return arrivals == 1 && removals == 1; }));
    EXPECT_TRUE(otherThread);
    // The counters are declared after monitor and so are destroyed before it; the monitor has to
    // be stopped while the callback's captures still exist. The second call shows that stopping
    // twice is allowed.
    monitor.Stop();
    monitor.Stop();
}

TEST(VideoDeviceMonitor, UdevMonitorStartsAndStopsCleanly)
{
    UdevVideoDeviceMonitor monitor;
    // Only starting and stopping are checked, since real plug events cannot be caused here.
    if (!monitor.Start([](bool, const std::string&) {})) GTEST_SKIP() << "udev is not reachable here";
    monitor.Stop(); // joins the thread; a second stop is harmless
    monitor.Stop();
}

// Works out each pixel a second time from the rules of the pattern and compares it with the
// drawing. A change to the bars, their speed or the counter band has to be made here as well.
TEST(TestPattern, EachPixelIsItsMovingBarOrItsCounterCell)
{
    // White, yellow, cyan, green, magenta, red, blue, black, as Y, U, V.
    const uint8_t bars[8][3] = {{235, 128, 128}, {210, 16, 146}, {170, 166, 16}, {145, 54, 34},
                                {106, 202, 222}, {81, 90, 240},  {41, 240, 110}, {16, 128, 128}};
    struct Case {
        int width, height;
        uint32_t frame;
        std::optional<uint32_t> tint;
    };
    // Odd sizes test the rounding of the chroma planes. 7x5 and 2x1 are narrower than eight bars,
    // and with fewer than six rows they have no counter band at all.
    for (const Case& c : {Case{1280, 720, 0, {}}, Case{641, 361, 37, {}}, Case{321, 181, 5, 0x000000u},
                          Case{7, 5, 3, {}}, Case{2, 1, 1, {}}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " frame " + std::to_string(c.frame));
        const I420Buffer::Ptr p = TestPattern::Draw(c.width, c.height, c.frame, c.tint);
        ASSERT_TRUE(p);
        const int top = c.height - c.height / 6;
        // Widths below 8 would give 0 and a division by zero further down, hence at least 1.
        const int barWidth = std::max(1, c.width / 8);
        // For width 641 and frame 37 the step is 641 / 160 = 4, so the shift is 148. The product
        // is taken in 64 bits, as a large frame number could overflow an int.
        const int shift = int(int64_t(c.frame) * std::max(1, c.width / 160) % c.width);
        const auto expected = [&](int x, int y) -> const uint8_t* {
            // Sixteen cells show the frame number with the highest bit on the left, white for 1.
            // Frame 5 has bits 2 and 0 set, so cells 13 and 15 are white.
            if (y >= top) return (c.frame >> (15 - x * 16 / c.width)) & 1 ? bars[0] : bars[7];
            if (c.tint) return bars[7]; // black, the tint here
            // The last % 8 handles widths that eight bars do not fill: for 641 the bars are 80
            // wide, and position 640 would be bar 8, which wraps to bar 0.
            return bars[((x + shift) % c.width) / barWidth % 8];
        };
        // Mismatches are summed and checked once, since one assertion per pixel could flood the
        // log.
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) wrong += p->dataY()[size_t(y) * p->strideY() + x] != expected(x, y)[0];
        for (int y = 0; y < p->chromaHeight(); ++y)
            for (int x = 0; x < p->chromaWidth(); ++x) {
                // A chroma sample takes the colour of the top left pixel of its 2x2 block. With
                // 641 columns the last sample is 320, and 2 * 320 = 640 is still inside.
                wrong += p->dataU()[size_t(y) * p->strideU() + x] != expected(2 * x, 2 * y)[1];
                wrong += p->dataV()[size_t(y) * p->strideV() + x] != expected(2 * x, 2 * y)[2];
            }
        EXPECT_EQ(wrong, 0);
    }
}

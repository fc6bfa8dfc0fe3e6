// The V4L2 capture module over a scripted node: mmap streaming of packed and planar formats (a
// padded packed row included) with its buffers queued again, the size and rate the driver sets,
// a second start, a frame rate the driver does not keep, and an input that gives flipped pictures.
#include "LumaSink.h"
#include "ScriptedV4l2Device.h"

#include "Media/Video/Capture/V4l2CaptureModule.h"

#include "TestSupport/WaitFor.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace Media::Video;
using namespace Media::Video::Capture;

namespace {

// Small enough to reason about by hand: a tight YUY2 row is 16 bytes, and an I420 or NV12 picture
// is 32 luma and 16 chroma bytes.
constexpr int kW = 8, kH = 4;

// A picture whose top half has luma top and bottom half luma bottom (chroma grey); packed rows
// are padded to stride bytes with 0xFF.
std::vector<uint8_t> picture(VideoType type, int w, int h, uint8_t top, uint8_t bottom, int stride = 0)
{
    std::vector<uint8_t> out;
    auto luma = [&](int row) { return row < h / 2 ? top : bottom; };
    if (type == VideoType::kYUY2) {
        const int tight = 2 * w;
        for (int r = 0; r < h; ++r) {
            // One step writes two pixels as Y, U, Y, V, so the width must be even.
            for (int x = 0; x < w; x += 2) out.insert(out.end(), {luma(r), 0x80, luma(r), 0x80});
            // Width 8 with stride 24 adds 8 bytes per row; stride 0 adds none. Luma in these tests
            // is never 0xFF, so padding mistaken for pixels shows up in the comparison.
            out.insert(out.end(), size_t(std::max(stride, tight) - tight), 0xFF);
        }
        return out;
    }
    // I420 and NV12: the luma plane, then half as many chroma bytes.
    for (int r = 0; r < h; ++r) out.insert(out.end(), size_t(w), luma(r));
    // The chroma is one value throughout, so the same bytes serve as I420's two planes and as
    // NV12's interleaved one.
    out.insert(out.end(), size_t(w * h / 2), 0x80);
    return out;
}

// The luma a LumaSink should hold for such a picture: w bytes per row with no padding, since the
// sink copies only the visible width.
std::vector<uint8_t> rows(int w, int h, uint8_t top, uint8_t bottom)
{
    std::vector<uint8_t> y;
    for (int r = 0; r < h; ++r) y.insert(y.end(), size_t(w), r < h / 2 ? top : bottom);
    return y;
}

// Ties a device, a sink and a module together for one test. The member order matters: device is
// needed to build module, and sink is declared before module so that it is destroyed after it.
struct Scripted {
    explicit Scripted(ScriptedV4l2Device::Script script)
        : device(std::make_shared<ScriptedV4l2Device>(std::move(script))),
          module(makeRef<V4l2CaptureModule>("/dev/video7", device))
    {
        module->RegisterCaptureDataCallback(&sink);
    }
    ~Scripted()
    {
        // Stopping comes before the callback is taken away, and runs also when a failed assertion
        // leaves the test early. After a test's own stop it does nothing more.
        module->StopCapture();
        module->DeRegisterCaptureDataCallback();
    }
    std::shared_ptr<ScriptedV4l2Device> device;
    LumaSink sink;
    RefObj::Ptr<V4l2CaptureModule> module;
};

} // namespace

TEST(V4l2Capture, StreamsEachFormatThroughItsMappedBuffersAndQueuesThemAgain)
{
    struct Row {
        VideoType type;
        uint32_t bytesPerLine; // 0: tight
    };
    // The second row has 24 bytes per line where 16 are tight, so the module must step by the
    // driver's stride and not by the width.
    for (const Row& row : {Row{VideoType::kYUY2, 0}, Row{VideoType::kYUY2, 2 * kW + 8}, Row{VideoType::kI420, 0},
                           Row{VideoType::kNV12, 0}}) {
        SCOPED_TRACE(std::string(VideoTypeName(row.type)) + " stride " + std::to_string(row.bytesPerLine));
        ScriptedV4l2Device::Script script;
        script.bytesPerLine = row.bytesPerLine;
        Scripted c(script);
        ASSERT_EQ(c.module->StartCapture({kW, kH, 30, row.type, false}), 0);
        EXPECT_TRUE(c.module->CaptureStarted());
        EXPECT_TRUE(c.device->streaming());
        EXPECT_EQ(c.device->mapped(), 4);
        EXPECT_EQ(c.device->timePerFrameAsked().denominator, 30u);
        // More pictures than buffers: each buffer comes back to the queue.
        constexpr uint8_t kLumas[] = {0x20, 0x40, 0x60, 0x80, 0xA0, 0xC0};
        // Six pictures go through four buffers, so the fifth fill can succeed only after the
        // module has queued a buffer again. If it never does, fill gives up after its bounded wait
        // and the assertion fails.
        for (uint8_t l : kLumas) ASSERT_TRUE(c.device->fill(picture(row.type, kW, kH, l, l, int(row.bytesPerLine))));
        ASSERT_TRUE(TestSupport::waitFor([&] { return c.sink.count() == std::size(kLumas); }));
        // The sink is read without its mutex here: all six frames have arrived and no further
        // picture is filled, so nothing writes to it any more.
        for (size_t i = 0; i < std::size(kLumas); ++i) {
            EXPECT_EQ(c.sink.sizes[i], std::make_pair(kW, kH));
            EXPECT_EQ(c.sink.lumas[i], rows(kW, kH, kLumas[i], kLumas[i])) << "frame " << i;
        }
        EXPECT_EQ(c.module->StopCapture(), 0);
        EXPECT_FALSE(c.module->CaptureStarted());
        // Every mapping must be undone and the descriptor closed by the stop itself, not later by
        // the destructor.
        EXPECT_EQ(c.device->mapped(), 0);
        EXPECT_EQ(c.device->openNow(), 0);
        EXPECT_EQ(c.module->StopCapture(), 0) << "a second stop does nothing";
    }
}

TEST(V4l2Capture, TheSettingsSayTheSizeAndRateTheDriverSet)
{
    ScriptedV4l2Device::Script script;
    script.size = std::make_pair(uint32_t(kW), uint32_t(kH));
    Scripted c(script);
    // 640x480 is asked, but the scripted driver answers 8x4. The settings must report that answer,
    // and the 48-byte picture below only makes sense at that size.
    ASSERT_EQ(c.module->StartCapture({640, 480, 30, VideoType::kI420, false}), 0);
    VideoCaptureCapability settings;
    ASSERT_EQ(c.module->CaptureSettings(settings), 0);
    EXPECT_EQ(settings, (VideoCaptureCapability{kW, kH, 30, VideoType::kI420, false}));
    ASSERT_TRUE(c.device->fill(picture(VideoType::kI420, kW, kH, 0x30, 0x30)));
    ASSERT_TRUE(TestSupport::waitFor([&] { return c.sink.count() == 1; }));
    EXPECT_EQ(c.sink.sizes[0], std::make_pair(kW, kH));
}

TEST(V4l2Capture, ASecondStartIsRefusedUntilTheCaptureStops)
{
    Scripted c({});
    const VideoCaptureCapability cap{kW, kH, 30, VideoType::kI420, false};
    ASSERT_EQ(c.module->StartCapture(cap), 0);
    // The refusal must come before the node is touched: opens() stays at 1 below, and the next
    // picture still reaches the sink.
    EXPECT_EQ(c.module->StartCapture(cap), -1);
    EXPECT_TRUE(c.module->CaptureStarted()) << "the running capture goes on";
    EXPECT_EQ(c.device->opens(), 1);
    ASSERT_TRUE(c.device->fill(picture(VideoType::kI420, kW, kH, 0x30, 0x30)));
    ASSERT_TRUE(TestSupport::waitFor([&] { return c.sink.count() == 1; }));
    EXPECT_EQ(c.module->StopCapture(), 0);
    EXPECT_EQ(c.module->StartCapture(cap), 0);
    // The restart opens the node anew instead of reusing the closed descriptor.
    EXPECT_EQ(c.device->opens(), 2);
}

TEST(V4l2Capture, AFrameRateTheDriverDoesNotKeepLeavesTheCaptureStalledUntilStopped)
{
    ScriptedV4l2Device::Script script;
    script.fps = 15;
    Scripted c(script);
    const VideoCaptureCapability cap{kW, kH, 30, VideoType::kI420, false};
    // Asked for 1/30, the device answers 1/15. Start still reports success, yet nothing is mapped
    // or streaming, so a caller learns of the stall only from CaptureStarted.
    EXPECT_EQ(c.module->StartCapture(cap), 0);
    EXPECT_FALSE(c.module->CaptureStarted());
    EXPECT_FALSE(c.device->streaming());
    EXPECT_EQ(c.device->mapped(), 0);
    EXPECT_EQ(c.module->StartCapture(cap), -1) << "stalled is started";
    EXPECT_EQ(c.module->StopCapture(), 0);
    EXPECT_EQ(c.device->openNow(), 0);
    EXPECT_EQ(c.sink.count(), 0u);

    // A driver without frame rates streams at what it has.
    ScriptedV4l2Device::Script unrated;
    // An empty fps makes S_PARM fail with ENOTTY, unlike the default 0, which accepts the asked
    // rate. The module then keeps 30 in its settings, as there is no other answer.
    unrated.fps.reset();
    Scripted u(unrated);
    ASSERT_EQ(u.module->StartCapture(cap), 0);
    EXPECT_TRUE(u.module->CaptureStarted());
    VideoCaptureCapability settings;
    ASSERT_EQ(u.module->CaptureSettings(settings), 0);
    EXPECT_EQ(settings.maxFPS, 30);
}

TEST(V4l2Capture, AnInputWithFlippedPicturesHasThemTurnedOver)
{
    struct Row {
        uint32_t status;
        std::vector<uint8_t> luma;
    };
    // The device only reports the flip in its input status and delivers the picture as filled. So
    // 0x20 over 0xE0 must stay as it is for status 0, and come out as 0xE0 over 0x20 with the flip
    // flag.
    for (const Row& row : {Row{0, rows(kW, kH, 0x20, 0xE0)}, Row{V4L2_IN_ST_VFLIP, rows(kW, kH, 0xE0, 0x20)}}) {
        SCOPED_TRACE(row.status);
        ScriptedV4l2Device::Script script;
        script.inputStatus = row.status;
        Scripted c(script);
        ASSERT_EQ(c.module->StartCapture({kW, kH, 30, VideoType::kI420, false}), 0);
        ASSERT_TRUE(c.device->fill(picture(VideoType::kI420, kW, kH, 0x20, 0xE0)));
        ASSERT_TRUE(TestSupport::waitFor([&] { return c.sink.count() == 1; }));
        // Only luma is compared, which is enough to see the order of the rows; the grey chroma
        // would look the same either way.
        EXPECT_EQ(c.sink.lumas[0], row.luma);
    }
}

// The camera capability choice: frame rate first, then the size nearest 1280 x 720, then the
// pixel format.
#include "ConfFixture.h"
#include "TKE/Conf/CameraSelect.h"

#include <gtest/gtest.h>

using namespace TKE::Conf;
using qv::ViE::DevCapability;

namespace {
// Sets four fields; anything else in DevCapability keeps what its default construction gives.
DevCapability cap(uint32_t w, uint32_t h, uint32_t fps, uint32_t fmt)
{
    DevCapability c;
    c.width = w;
    c.height = h;
    c.rate = fps;
    c.format = fmt;
    return c;
}
} // namespace

TEST(CameraSelect, CapabilityChoiceByRateSizeAndFormat)
{
    using namespace qv::ViE;
    struct Case {
        const char* name;
        std::vector<DevCapability> list;
        DevCapability expected;
    };
    // Each row isolates one rule. With 10 and 15 fps on offer the target is 15, so 640 x 480 beats
    // the exact size at 10. For the nearest area, 1280 x 720 is 921600 pixels: 1024 x 768 is
    // 135168 short and 1280 x 800 is 102400 over, so the second wins.
    const Case cases[] = {
        {"720p wins over 1080p",
         {cap(1920, 1080, 30, PF_I420), cap(1280, 720, 30, PF_I420)},
         cap(1280, 720, 30, PF_I420)},
        {"best rate 15 is the target",
         {cap(1280, 720, 10, PF_I420), cap(640, 480, 15, PF_I420)},
         cap(640, 480, 15, PF_I420)},
        {"YUY2 over MJPEG", {cap(640, 480, 30, PF_MJPEG), cap(640, 480, 30, PF_YUY2)}, cap(640, 480, 30, PF_YUY2)},
        {"YUY2 over MJPEG, other order",
         {cap(640, 480, 30, PF_YUY2), cap(640, 480, 30, PF_MJPEG)},
         cap(640, 480, 30, PF_YUY2)},
        {"same format: lower rate",
         {cap(640, 480, 60, PF_I420), cap(640, 480, 30, PF_I420)},
         cap(640, 480, 30, PF_I420)},
        {"nearest area", {cap(1024, 768, 30, PF_I420), cap(1280, 800, 30, PF_I420)}, cap(1280, 800, 30, PF_I420)},
        {"empty list", {}, DevCapability()},
    };
    for (const Case& c : cases) EXPECT_EQ(selectCaptureCapability(c.list), c.expected) << c.name;
    // Ties the empty list's result to a format that callers can tell from a real one.
    EXPECT_EQ(DevCapability().format, uint32_t(PF_NONE));
}

TEST(CameraSelect, UnknownDeviceIsTheFirst)
{
    auto& log = ConfTest::logStart();
    // Matched by the unique id, the entry's first text, not by its name.
    const std::vector<qv::ViE::Device> devices = {{"cam-1", "cam-2"}, {"cam-2", "Camera"}};
    // The first entry's name is also "cam-2", so a match by name would give 0 here.
    EXPECT_EQ(findDeviceIndex("cam-2", devices), 1u);
    // Index 0 is also a valid match, so the log line is what tells the fallback from a find.
    EXPECT_EQ(findDeviceIndex("gone", devices), 0u);
    EXPECT_EQ(log.countContaining("TKE:: video device [gone] not found"), 1u);
}

TEST(CameraSelect, EmptyListLogsEveryStep)
{
    auto& log = ConfTest::logStart();
    EXPECT_EQ(selectCaptureCapability({}), DevCapability());
    // The counts of one rely on logStart having emptied the shared capture.
    EXPECT_EQ(log.countContaining("TKE: Select camera minimal FPS is 0"), 1u);
    EXPECT_EQ(log.countContaining("TKE: select camera resolution 0 x 0"), 1u);
    EXPECT_EQ(log.countContaining("TKE:: unable find suitable device capabilities (total: 0)"), 1u);
}

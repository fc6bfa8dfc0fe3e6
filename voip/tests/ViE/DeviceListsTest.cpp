#include "Media/Video/Capture/TestPatternCamera.h"
#include "Media/Video/Capture/V4l2DeviceInfo.h"
#include "ViE/DeviceInfoProxy.h"
#include "ViE/DeviceManager.h"
#include "ViE/ExcludedDevices.h"
#include "ViE/Factory.h"
#include "ViE/MFDeviceInfo.h"
#include "ViE/MixDeviceInfo.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/ScopedEnv.h"

#include "Media/Video/Capture/V4l2DeviceInfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace qv::ViE;
using Media::Video::VideoType;
using TestSupport::ScopedEnv;

namespace {

// A back end with scripted devices.
class FakeList final : public ListedDeviceInfo {
public:
    FakeList(std::vector<Record> records, bool directShow)
    {
        m_records = std::move(records);
        for (auto& r : m_records) r.directShow = directShow;
    }
};

VideoCaptureCapability cap(int w, int h, int fps, VideoType type)
{
    return {w, h, fps, type, false};
}

class ViEDevices : public ::testing::Test {
protected:
    void SetUp() override
    {
        Factory::resetForTests();
        Factory::setMediaFoundationProbe({});
        ExcludedDevices::set({});
    }
    void TearDown() override
    {
        Factory::resetForTests();
        Factory::setMediaFoundationProbe({});
        ExcludedDevices::set({});
    }
};

} // namespace

TEST_F(ViEDevices, UsableCapabilitiesAreOrderedAndDeduplicated)
{
    TestSupport::LogCapture log;
    auto info = std::make_shared<FakeList>(
        std::vector<ListedDeviceInfo::Record>{
            {"Cam",
             "cam-1",
             {cap(1280, 720, 30, VideoType::kMJPEG), cap(1280, 720, 5, VideoType::kYUY2),
              cap(640, 480, 30, VideoType::kYUY2), cap(640, 480, 30, VideoType::kYUY2)}},
            {"Rates",
             "cam-2",
             {cap(320, 240, 0, VideoType::kI420), cap(320, 240, 9, VideoType::kNV12),
              cap(320, 240, 10, VideoType::kYUY2), cap(640, 480, 15, VideoType::kI420),
              cap(480, 640, 15, VideoType::kI420)}},
            {"Empty", "cam-3", {}},
        },
        false);
    DeviceManager manager(info);
    const Device cam("cam-1", "Cam");
    const auto usable = manager.capabilities(cam);
    ASSERT_EQ(usable.size(), 2u);
    EXPECT_EQ(usable[0], (DevCapability{1280, 720, 30, PF_MJPEG, 0}));
    EXPECT_EQ(usable[1], (DevCapability{640, 480, 30, PF_YUY2, 0}));
    EXPECT_EQ(manager.mapping(cam), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 0}, {2, 1}}));
    EXPECT_TRUE(log.has(Log::EVT, "Capabilities mapping for device(Cam):"));
    EXPECT_TRUE(log.has(
        Log::EVT, " - [2:1] ((w=640, h=480, fps=30, fmt=YUY2, rot=0)) -> ((w=640, h=480, fps=30, fmt=YUY2, rot=0))"));
    // Rate 0 stays, 9 goes, 10 stays; 640x480 and 480x640 of one rate and format: the first only.
    const auto rates = manager.capabilities(Device("cam-2", "Rates"));
    ASSERT_EQ(rates.size(), 3u);
    EXPECT_EQ(rates[0], (DevCapability{640, 480, 15, PF_I420, 0}));
    EXPECT_EQ(rates[1].rate, 10u);
    EXPECT_EQ(rates[2].rate, 0u);
    // A device without capabilities is listed, with nothing usable and nothing to find.
    ASSERT_EQ(manager.devices().size(), 3u);
    EXPECT_TRUE(manager.capabilities(Device("cam-3", "Empty")).empty());
    EXPECT_FALSE(manager.findCapability(Device("cam-3", "Empty"), {640, 480, 30, PF_I420, 0}, false));
}

TEST_F(ViEDevices, RaisingTheFrameRateAndFindingReplacements)
{
    auto info =
        std::make_shared<FakeList>(std::vector<ListedDeviceInfo::Record>{{"Cam",
                                                                          "cam-1",
                                                                          {cap(640, 480, 30, VideoType::kYUY2),
                                                                           cap(640, 480, 60, VideoType::kYUY2),
                                                                           cap(640, 480, 15, VideoType::kYUY2),
                                                                           cap(640, 480, 30, VideoType::kMJPEG),
                                                                           cap(320, 240, 30, VideoType::kYUY2)}}},
                                   false);
    DeviceManager manager(info);
    const Device cam("cam-1", "Cam");
    EXPECT_EQ(manager.raiseFrameRate(cam, {640, 480, 15, PF_YUY2, 0}).rate, 60u);
    EXPECT_EQ(manager.raiseFrameRate(cam, {640, 480, 30, PF_YUY2, 0}), (DevCapability{640, 480, 30, PF_YUY2, 0}));

    const struct {
        DevCapability requested;
        bool exact;
        bool found;
        VideoCaptureCapability result;
    } rows[] = {
        {{640, 480, 30, PF_YUY2, 0}, true, true, cap(640, 480, 30, VideoType::kYUY2)},
        {{800, 600, 30, PF_YUY2, 0}, true, false, {}},
        // Not exact: another format of the same or smaller area first...
        {{640, 480, 30, PF_YUY2, 0}, false, true, cap(640, 480, 30, VideoType::kMJPEG)},
        // ...and only then a smaller one of the same format.
        {{640, 480, 30, PF_MJPEG, 0}, false, true, cap(640, 480, 60, VideoType::kYUY2)},
        {{320, 240, 30, PF_YUY2, 0}, false, false, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.requested.toString() + (r.exact ? " exact" : ""));
        auto found = manager.findCapability(cam, r.requested, r.exact);
        ASSERT_EQ(bool(found), r.found);
        if (found) {
            EXPECT_EQ(*found, r.result);
        }
    }
    EXPECT_FALSE(manager.findCapability(Device("other", "Other"), {640, 480, 30, PF_YUY2, 0}, true));
}

TEST_F(ViEDevices, ExcludedNamesAreNotListed)
{
    ExcludedDevices::set({"Hidden"});
    auto info = std::make_shared<FakeList>(
        std::vector<ListedDeviceInfo::Record>{{"Hidden", "h", {cap(640, 480, 30, VideoType::kI420)}},
                                              {"Shown", "s", {cap(640, 480, 30, VideoType::kI420)}}},
        false);
    DeviceManager manager(info);
    ASSERT_EQ(manager.devices().size(), 1u);
    EXPECT_EQ(manager.devices()[0].name(), "Shown");
    EXPECT_TRUE(manager.mapping(Device("h", "Hidden")).empty());
    EXPECT_FALSE(manager.hasDevice(Device("h", "Hidden")));
}

TEST_F(ViEDevices, MixedListMergesByNameAndKeepsEachPath)
{
    ExcludedDevices::set({"Excluded"});
    std::vector<std::unique_ptr<DeviceInfo>> backEnds;
    backEnds.push_back(std::make_unique<FakeList>(
        std::vector<ListedDeviceInfo::Record>{{"Both", "mf-both", {cap(640, 480, 30, VideoType::kNV12)}},
                                              {"Excluded", "mf-x", {}}},
        false));
    backEnds.push_back(std::make_unique<FakeList>(
        std::vector<ListedDeviceInfo::Record>{{"Both", "ds-both", {}},
                                              {"Only DS", "ds-1", {cap(320, 240, 30, VideoType::kYUY2)}},
                                              {"Only DS", "ds-2", {}}},
        true));
    TestSupport::LogCapture log;
    auto owned = std::make_unique<MixDeviceInfo>(std::move(backEnds));
    MixDeviceInfo& mixed = *owned;
    ASSERT_EQ(mixed.NumberOfDevices(), 2u);
    // Each record is made and logged at the address it keeps.
    for (const ListedDeviceInfo::Record& r : mixed.records()) {
        char made[64];
        std::snprintf(made, sizeof made, "MixDevice::MixDevice(%p)", static_cast<const void*>(&r));
        EXPECT_TRUE(log.has(Log::MA1, made)) << made;
        std::snprintf(made, sizeof made, "MixDevice::Create(%p), uniqueID=", static_cast<const void*>(&r));
        EXPECT_EQ(log.countContaining(made), 1u) << made;
    }
    EXPECT_EQ(mixed.records()[0].uniqueId, "mf-both");
    EXPECT_FALSE(mixed.isDirectShow("mf-both"));
    EXPECT_EQ(mixed.records()[1].uniqueId, "ds-1");
    EXPECT_TRUE(mixed.isDirectShow("ds-1"));
    EXPECT_FALSE(mixed.isDirectShow("unknown"));
    EXPECT_EQ(mixed.NumberOfCapabilities("ds-1"), 1);
    EXPECT_EQ(mixed.NumberOfCapabilities("unknown"), 0);
    char name[256] = {};
    EXPECT_EQ(mixed.GetDeviceName(2, name, 255, nullptr, 0, nullptr, 0), -1);
    EXPECT_EQ(mixed.GetDeviceName(1, name, 255, nullptr, 0, nullptr, 0), 0);
    EXPECT_STREQ(name, "Only DS");
    owned.reset();
    EXPECT_EQ(log.countContaining("MixDevice::~MixDevice("), 2u);
}

TEST_F(ViEDevices, TheMixedListIsMadeBeforeItAsksTheFactoryForItsParts)
{
    TestSupport::LogCapture log;
    auto mixed = MixDeviceInfo::create(true);
    std::vector<std::string> made;
    for (const auto& r : log.records())
        for (const char* line : {"MixDeviceInfo::MixFDeviceInfo(", "MFDeviceInfo::MFDeviceInfo(",
                                 "DeviceInfoProxy::DeviceInfoProxy("})
            if (r.text.rfind(line, 0) == 0) made.push_back(line);
    EXPECT_EQ(made, (std::vector<std::string>{"MixDeviceInfo::MixFDeviceInfo(", "MFDeviceInfo::MFDeviceInfo(",
                                              "DeviceInfoProxy::DeviceInfoProxy("}));
}

TEST_F(ViEDevices, CaptureEngineChoiceAndFallbacks)
{
    const struct {
        const char* env;
        bool mfWorks;
        int32_t engine;
        bool forced;
        std::optional<int32_t> fallback;
        const char* log;
    } rows[] = {
        {nullptr, true, 2, false, 0, "Media Foundation is supported"},
        {nullptr, false, 1, false, 0, "Media Foundation isn't supported, returning to DirectShow"},
        {"dshow", true, 1, true, std::nullopt, "Forcing capture engine to DirectShow"},
        {"mf", true, 0, true, std::nullopt, "Forcing capture engine to MediaFoundation"},
        {"mf", false, 1, true, std::nullopt, "Media Foundation isn't supported, returning to DirectShow"},
        {"MF", true, 2, false, 0, "Unknown engine in ZN_VIE_CAPTURE_ENGINE: [MF]"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.env ? r.env : "unset");
        Factory::resetForTests();
        Factory::setMediaFoundationProbe([&] { return r.mfWorks; });
        TestSupport::LogCapture log;
        if (r.env) ::setenv("ZN_VIE_CAPTURE_ENGINE", r.env, 1);
        Factory::initialize();
        ::unsetenv("ZN_VIE_CAPTURE_ENGINE");
        EXPECT_EQ(Factory::currentEngine(), r.engine);
        EXPECT_EQ(Factory::isForced(), r.forced);
        EXPECT_EQ(Factory::fallbackEngine(), r.fallback);
        EXPECT_TRUE(log.has(r.log));
        // A second initialisation changes nothing; after shutdown it runs again.
        Factory::setCurrentEngine(7);
        Factory::initialize();
        EXPECT_EQ(Factory::currentEngine(), 7);
        Factory::shutdown();
    }
}

TEST_F(ViEDevices, ARestartKeepsTheDirectShowEngineItWasLeftWith)
{
    // Forced to DirectShow, then started again without the variable: Media Foundation stays off.
    Factory::resetForTests();
    Factory::setMediaFoundationProbe([] { return true; });
    ::setenv("ZN_VIE_CAPTURE_ENGINE", "dshow", 1);
    Factory::initialize();
    ::unsetenv("ZN_VIE_CAPTURE_ENGINE");
    Factory::shutdown();
    TestSupport::LogCapture log;
    Factory::initialize();
    EXPECT_EQ(Factory::currentEngine(), Factory::kDirectShow);
    EXPECT_FALSE(Factory::mediaFoundationStarted());
    EXPECT_FALSE(log.has("Media Foundation is supported"));
    Factory::shutdown();
}

TEST_F(ViEDevices, TheDefaultProbeAsksTheMachinesBackEnd)
{
    const bool nodes = !Media::Video::Capture::V4l2DeviceInfo::videoNodes().empty();
    for (const char* camera : {"1", "0"}) {
        SCOPED_TRACE(camera);
        ScopedEnv env("TK_TEST_CAMERA", camera);
        Factory::resetForTests();
        Factory::initialize();
        const bool present = std::string(camera) == "1" || nodes;
        EXPECT_EQ(Factory::mediaFoundationStarted(), present);
        EXPECT_EQ(Factory::currentEngine(), present ? Factory::kMixed : Factory::kDirectShow);
        Factory::shutdown();
    }
}

TEST_F(ViEDevices, EveryEngineListsTheTestCamera)
{
    ScopedEnv camera("TK_TEST_CAMERA", "1");
    Factory::initialize();
    ASSERT_EQ(Factory::currentEngine(), Factory::kMixed);
    for (int32_t engine : {Factory::kMixed, Factory::kMediaFoundation, Factory::kDirectShow}) {
        SCOPED_TRACE(engine);
        Factory::setCurrentEngine(engine);
        DeviceManager manager;
        const auto devices = manager.devices();
        ASSERT_EQ(devices.size(), 1u);
        EXPECT_EQ(devices[0].name(), "Test Pattern Camera");
        const auto caps = manager.capabilities(devices[0]);
        ASSERT_EQ(caps.size(), 6u);
        EXPECT_EQ(caps[0], (DevCapability{1280, 720, 30, PF_I420, 0})); // I420 (0) before YUY2 (2)
        EXPECT_TRUE(manager.createCaptureModule(devices[0]));
    }
    // The proxy without a list answers nothing.
    DeviceInfoProxy empty(nullptr);
    EXPECT_EQ(empty.NumberOfDevices(), 0u);
    EXPECT_EQ(empty.NumberOfCapabilities("x"), -1);
    Media::Video::VideoRotation rotation;
    EXPECT_EQ(empty.GetOrientation("x", rotation), -1);
}

TEST_F(ViEDevices, TheManagerLogsItselfBeforeItMakesItsDeviceInfo)
{
    ScopedEnv camera("TK_TEST_CAMERA", "1");
    Factory::initialize();
    ASSERT_EQ(Factory::currentEngine(), Factory::kMixed);
    TestSupport::LogCapture log;
    {
        DeviceManager manager;
    }
    std::vector<std::string> order;
    for (const auto& r : log.records())
        for (const char* line : {"ViE::DeviceManager::DeviceManager(", "MixDeviceInfo::MixFDeviceInfo(",
                                 "Created device info", "ViE::DeviceManager::~DeviceManager("})
            if (r.text.rfind(line, 0) == 0) order.push_back(line);
    EXPECT_EQ(order, (std::vector<std::string>{"ViE::DeviceManager::DeviceManager(", "MixDeviceInfo::MixFDeviceInfo(",
                                               "Created device info", "ViE::DeviceManager::~DeviceManager("}));
}

/*
 * Checks how capture devices are listed, filtered, merged and matched, and how a capture engine is
 * chosen. The list tests pass scripted records to a device manager or a mixed list and compare the
 * usable capabilities, the index mapping and the lines logged. The engine tests drive the factory
 * and the library loader, whose state lasts from one test to the next, so the fixture resets the
 * factory, its probe and the excluded names around every test. Where a log line is expected, the
 * capture has to exist before the call that writes it.
 */
#include "Media/Video/Capture/TestPatternCamera.h"
#include "Media/Video/Capture/V4l2DeviceInfo.h"
#include "ViE/DeviceInfoProxy.h"
#include "ViE/DeviceManager.h"
#include "ViE/ExcludedDevices.h"
#include "ViE/Factory.h"
#include "ViE/MFDeviceInfo.h"
#include "ViE/MFHelper.h"
#include "ViE/MixDevice.h"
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
    // The flag given here overwrites whatever each record carried, so one fake stands wholly for
    // one path, DirectShow or not.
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
    // An empty probe puts the default one back, and an empty set excludes nothing. Both are
    // repeated in TearDown so that nothing set by a test reaches code that runs after it.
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
    // Traced for "Cam": index 0 is kept, index 1 goes because 5 frames a second is too slow, index
    // 2 is kept, and index 3 goes as a repeat of index 2. Two usable capabilities remain, the
    // larger picture first.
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
    // Stops the test here on a wrong size, as the next lines index into the vector.
    ASSERT_EQ(usable.size(), 2u);
    EXPECT_EQ(usable[0], (DevCapability{1280, 720, 30, PF_MJPEG, 0}));
    EXPECT_EQ(usable[1], (DevCapability{640, 480, 30, PF_YUY2, 0}));
    // Each pair is the index in the device's own list, then the index in the usable list. The
    // 640x480 entry is third in the first and second in the second, hence {2, 1}.
    EXPECT_EQ(manager.mapping(cam), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 0}, {2, 1}}));
    EXPECT_TRUE(log.has(Log::EVT, "Capabilities mapping for device(Cam):"));
    EXPECT_TRUE(log.has(
        Log::EVT, " - [2:1] ((w=640, h=480, fps=30, fmt=YUY2, rot=0)) -> ((w=640, h=480, fps=30, fmt=YUY2, rot=0))"));
    // Rate 0 stays, 9 goes, 10 stays; 640x480 and 480x640 of one rate and format: the first only.
    const auto rates = manager.capabilities(Device("cam-2", "Rates"));
    // Five go in and two are dropped, the rate of 9 and the turned 480x640. The rest sort by area
    // first and then by falling rate, which puts the rate 0 entry last.
    ASSERT_EQ(rates.size(), 3u);
    EXPECT_EQ(rates[0], (DevCapability{640, 480, 15, PF_I420, 0}));
    EXPECT_EQ(rates[1].rate, 10u);
    EXPECT_EQ(rates[2].rate, 0u);
    // A device without capabilities is listed, with nothing usable and nothing to find.
    ASSERT_EQ(manager.devices().size(), 3u);
    EXPECT_TRUE(manager.capabilities(Device("cam-3", "Empty")).empty());
    // The search is not exact and still finds nothing, because there is no candidate at all to
    // fall back on.
    EXPECT_FALSE(manager.findCapability(Device("cam-3", "Empty"), {640, 480, 30, PF_I420, 0}, false));
}

TEST_F(ViEDevices, RaisingTheFrameRateAndFindingReplacements)
{
    // The 640x480 YUY2 size appears at three rates, out of order, so the tests below can tell
    // picking the best entry from picking the first one.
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
    // From 15 the rate goes straight to 60, the highest for this size and format, and not to the
    // next step of 30.
    EXPECT_EQ(manager.raiseFrameRate(cam, {640, 480, 15, PF_YUY2, 0}).rate, 60u);
    // A request for 30 comes back unchanged although 60 is on offer, so raising depends on the
    // requested rate and not just on what the device has.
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
    // The last row shows that a search that is not exact leaves out the requested capability
    // itself: 320x240 YUY2 is in the list, yet nothing is found, since no other entry is that
    // small. In the row asking for MJPEG the YUY2 entry at 60 wins over those at 30 and 15.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.requested.toString() + (r.exact ? " exact" : ""));
        auto found = manager.findCapability(cam, r.requested, r.exact);
        // Checked before the value is read: a row that expects nothing must not dereference an
        // empty result.
        ASSERT_EQ(bool(found), r.found);
        if (found) {
            EXPECT_EQ(*found, r.result);
        }
    }
    // The requested capability exists on "cam-1", but the search looks only at the device it is
    // given, so an unknown device yields nothing.
    EXPECT_FALSE(manager.findCapability(Device("other", "Other"), {640, 480, 30, PF_YUY2, 0}, true));
}

TEST_F(ViEDevices, ExcludedNamesAreNotListed)
{
    // Exclusion goes by name and not by id: the set holds "Hidden" while the record's id is "h".
    ExcludedDevices::set({"Hidden"});
    auto info = std::make_shared<FakeList>(
        std::vector<ListedDeviceInfo::Record>{{"Hidden", "h", {cap(640, 480, 30, VideoType::kI420)}},
                                              {"Shown", "s", {cap(640, 480, 30, VideoType::kI420)}}},
        false);
    DeviceManager manager(info);
    ASSERT_EQ(manager.devices().size(), 1u);
    EXPECT_EQ(manager.devices()[0].name(), "Shown");
    // An excluded device answers like one that was never there, even when the caller knows its id
    // and name.
    EXPECT_TRUE(manager.mapping(Device("h", "Hidden")).empty());
    EXPECT_FALSE(manager.hasDevice(Device("h", "Hidden")));
}

TEST_F(ViEDevices, MixedListMergesByNameAndKeepsEachPath)
{
    ExcludedDevices::set({"Excluded"});
    std::vector<std::unique_ptr<DeviceInfo>> backEnds;
    // The order of the back ends matters. The first one to bring a name keeps it, so "Both" must
    // come out with the id "mf-both" and the path of this list.
    backEnds.push_back(std::make_unique<FakeList>(
        std::vector<ListedDeviceInfo::Record>{{"Both", "mf-both", {cap(640, 480, 30, VideoType::kNV12)}},
                                              {"Excluded", "mf-x", {}}},
        false));
    // Of these three records one survives: "Both" is already taken, and the second "Only DS"
    // repeats a name within the same back end. With the excluded entry gone as well, five records
    // give two devices.
    backEnds.push_back(std::make_unique<FakeList>(
        std::vector<ListedDeviceInfo::Record>{{"Both", "ds-both", {}},
                                              {"Only DS", "ds-1", {cap(320, 240, 30, VideoType::kYUY2)}},
                                              {"Only DS", "ds-2", {}}},
        true));
    TestSupport::LogCapture log;
    // Held by pointer so that the test can destroy the list while the log is still capturing. The
    // reference below must not be used after the reset.
    auto owned = std::make_unique<MixDeviceInfo>(std::move(backEnds));
    MixDeviceInfo& mixed = *owned;
    ASSERT_EQ(mixed.NumberOfDevices(), 2u);
    // Each record is made and logged at the address it keeps.
    for (const auto& r : mixed.devices()) {
        // The address is printed with the same %p format as the log line, so the two texts can be
        // compared as they are.
        char made[64];
        std::snprintf(made, sizeof made, "MixDevice::MixDevice(%p)", static_cast<const void*>(r.get()));
        EXPECT_TRUE(log.has(Log::MA1, made)) << made;
        std::snprintf(made, sizeof made, "MixDevice::Create(%p), uniqueID=", static_cast<const void*>(r.get()));
        // Exactly one creation line per address: a record built twice in the same place would
        // count two.
        EXPECT_EQ(log.countContaining(made), 1u) << made;
    }
    EXPECT_EQ(mixed.devices()[0]->uniqueId, "mf-both");
    EXPECT_FALSE(mixed.isDirectShow("mf-both"));
    EXPECT_EQ(mixed.devices()[1]->uniqueId, "ds-1");
    EXPECT_TRUE(mixed.isDirectShow("ds-1"));
    // An id that is not in the list counts as not DirectShow; the call reports no error for it.
    EXPECT_FALSE(mixed.isDirectShow("unknown"));
    EXPECT_EQ(mixed.NumberOfCapabilities("ds-1"), 1);
    // The mixed list gives 0 for an unknown id, unlike the proxy without a list, which gives -1.
    EXPECT_EQ(mixed.NumberOfCapabilities("unknown"), 0);
    char name[256] = {};
    // Valid indexes are 0 and 1, so 2 is the first one out of range. The length of 255 leaves the
    // last byte of the zeroed buffer alone, and the two other buffers may be null with length 0.
    EXPECT_EQ(mixed.GetDeviceName(2, name, 255, nullptr, 0, nullptr, 0), -1);
    EXPECT_EQ(mixed.GetDeviceName(1, name, 255, nullptr, 0, nullptr, 0), 0);
    EXPECT_STREQ(name, "Only DS");
    owned.reset();
    // Two destructor lines in the whole capture also show that the repeated and the excluded
    // entries never became records of the mixed list.
    EXPECT_EQ(log.countContaining("MixDevice::~MixDevice("), 2u);
}

TEST_F(ViEDevices, AMixDeviceIsTheRecordOfItsBackEndsDeviceAtAnIndex)
{
    FakeList ds(std::vector<ListedDeviceInfo::Record>{{"A", "a", {}}, {"B", "b", {cap(320, 240, 15, VideoType::kI420)}}},
                true);
    TestSupport::LogCapture log;
    // The index counts from 0, so 1 picks "B".
    auto device = MixDevice::Create(1, ds);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->name, "B");
    EXPECT_EQ(device->uniqueId, "b");
    EXPECT_EQ(device->capabilities, (std::vector<VideoCaptureCapability>{cap(320, 240, 15, VideoType::kI420)}));
    EXPECT_TRUE(device->directShow);
    char made[64], created[96], gone[64];
    // All three texts are made while the device is alive, since its address can't be asked for
    // after the reset.
    std::snprintf(made, sizeof made, "MixDevice::MixDevice(%p)", static_cast<const void*>(device.get()));
    std::snprintf(created, sizeof created, "MixDevice::Create(%p), uniqueID=b, sName=B",
                  static_cast<const void*>(device.get()));
    std::snprintf(gone, sizeof gone, "MixDevice::~MixDevice(%p)", static_cast<const void*>(device.get()));
    // Compares the whole log and not single lines: the constructor's line comes first, then the
    // one from Create, with nothing before, between or after.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{made, created}));
    device.reset();
    EXPECT_TRUE(log.has(Log::MA1, gone));
}

TEST_F(ViEDevices, TheMixedListIsMadeBeforeItAsksTheFactoryForItsParts)
{
    TestSupport::LogCapture log;
    auto mixed = MixDeviceInfo::create(true);
    std::vector<std::string> made;
    // Keeps only lines that begin with one of the three prefixes, in the order logged. Searching
    // backwards from position 0 is a starts-with test. A part made twice would add an entry and
    // fail the comparison.
    for (const auto& r : log.records())
        for (const char* line : {"MixDeviceInfo::MixFDeviceInfo(", "MFDeviceInfo::MFDeviceInfo(",
                                 "DeviceInfoProxy::DeviceInfoProxy("})
            if (r.text.rfind(line, 0) == 0) made.push_back(line);
    EXPECT_EQ(made, (std::vector<std::string>{"MixDeviceInfo::MixFDeviceInfo(", "MFDeviceInfo::MFDeviceInfo(",
                                              "DeviceInfoProxy::DeviceInfoProxy("}));
}

TEST_F(ViEDevices, CaptureEngineChoiceAndFallbacks)
{
    // The engine numbers are 0 for Media Foundation, 1 for DirectShow and 2 for both mixed. A null
    // variable means unset, and a value in the wrong case, such as "MF", is reported and then
    // treated as unset.
    const struct {
        const char* env;
        bool loaded; // all three libraries of the loader
        bool mfWorks;
        int32_t engine;
        bool forced;
        // A fallback exists only where the engine was chosen freely. A forced engine has none,
        // even when forcing Media Foundation failed and DirectShow was taken instead.
        std::optional<int32_t> fallback;
        const char* log;
    } rows[] = {
        {nullptr, true, true, 2, false, 0, "Media Foundation is supported"},
        {nullptr, true, false, 1, false, 0, "[mf] MFStartup failed: The request is not supported."},
        {nullptr, false, true, 1, false, 0, "Media Foundation isn't supported, returning to DirectShow"},
        {"dshow", true, true, 1, true, std::nullopt, "Forcing capture engine to DirectShow"},
        {"mf", true, true, 0, true, std::nullopt, "Forcing capture engine to MediaFoundation"},
        {"mf", true, false, 1, true, std::nullopt, "[mf] MFStartup failed: The request is not supported."},
        {"mf", false, true, 1, true, std::nullopt, "Media Foundation isn't supported, returning to DirectShow"},
        {"MF", true, true, 2, false, 0, "Unknown engine in ZN_VIE_CAPTURE_ENGINE: [MF]"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.env ? r.env : "unset") + (r.loaded ? "" : " unloaded") + (r.mfWorks ? "" : " failing"));
        Factory::resetForTests();
        // The probe refers to the loop's row, so it must not be called once the loop is over. The
        // next round replaces it, and TearDown clears the last one.
        Factory::setMediaFoundationProbe([&] { return r.mfWorks; });
        TestSupport::LogCapture log;
        // A loader made before the factory's is the one it keeps.
        if (!r.loaded) MFHelper::create({"libv4l2.so.0", "libv4lconvert.so.0", "libtk-absent.so.0"});
        if (r.env) ::setenv("ZN_VIE_CAPTURE_ENGINE", r.env, 1);
        // The variable is read in here, so it is set just before and removed just after; otherwise
        // it would also steer the next row.
        Factory::initialize();
        ::unsetenv("ZN_VIE_CAPTURE_ENGINE");
        EXPECT_EQ(Factory::currentEngine(), r.engine);
        EXPECT_EQ(Factory::isForced(), r.forced);
        EXPECT_EQ(Factory::fallbackEngine(), r.fallback);
        EXPECT_TRUE(log.has(r.log));
        // A second initialisation changes nothing; after shutdown it runs again.
        Factory::setCurrentEngine(7);
        // 7 is no engine number, so it can only survive if this call leaves the earlier choice
        // alone.
        Factory::initialize();
        EXPECT_EQ(Factory::currentEngine(), 7);
        // Forcing DirectShow settles the choice without the loader, so none is made. In the other
        // rows it exists, even where a library failed to load.
        EXPECT_EQ(MFHelper::instance() != nullptr, !(r.env && std::string(r.env) == "dshow"));
        Factory::shutdown();
        EXPECT_EQ(MFHelper::instance(), nullptr);
        EXPECT_FALSE(Factory::mediaFoundationStarted());
    }
}

TEST_F(ViEDevices, TheLoaderIsMadeOnceAndCountsItsLibraries)
{
    {
        TestSupport::LogCapture log;
        // Without arguments the loader takes its default libraries, so the count of 3 below needs
        // all of them installed on the machine running the test.
        MFHelper::create();
        MFHelper* helper = MFHelper::instance();
        ASSERT_NE(helper, nullptr);
        EXPECT_EQ(helper->loadedCount(), 3u);
        EXPECT_TRUE(helper->isLoaded());
        MFHelper::create();
        // The second call leaves the first loader in place and only logs, so pointers taken
        // earlier stay valid.
        EXPECT_EQ(MFHelper::instance(), helper);
        EXPECT_EQ(log.count("[mf] Can't create MFHelper: already created"), 1u);
        char address[32];
        // The closing bracket belongs to the text, so that the constructor and destructor lines
        // can be matched whole.
        std::snprintf(address, sizeof address, "%p)", static_cast<void*>(helper));
        EXPECT_TRUE(log.has("MFHelper::MFHelper(" + std::string(address)));
        MFHelper::destroy();
        EXPECT_TRUE(log.has("MFHelper::~MFHelper(" + std::string(address)));
        EXPECT_EQ(MFHelper::instance(), nullptr);
        MFHelper::destroy();
        EXPECT_EQ(log.count("[mf] Can't destroy MFHelper: already destroyed"), 1u);
    }
    {
        // The third library missing: one line naming it, two handles, not loaded, no start-up.
        TestSupport::LogCapture log;
        MFHelper helper({"libv4l2.so.0", "libv4lconvert.so.0", "libtk-absent.so.0"});
        EXPECT_EQ(helper.loadedCount(), 2u);
        EXPECT_FALSE(helper.isLoaded());
        EXPECT_EQ(log.count("[mf] Failed to load library [libtk-absent.so.0]"), 1u);
        // The probe says yes on purpose: the refusal below can then only come from the missing
        // library.
        MFHelper::setBackEndProbe([] { return true; });
        EXPECT_EQ(helper.startup(MFHelper::kVersion, MFHelper::kStartupLite), MFHelper::kNotSupported);
    }
    MFHelper helper(MFHelper::defaultLibraries());
    // One helper is started under both answers, which shows that the probe is asked at each
    // start-up and its first answer is not kept.
    for (const bool present : {true, false}) {
        // Captured by value, because the stored probe outlives this round of the loop.
        MFHelper::setBackEndProbe([present] { return present; });
        EXPECT_EQ(helper.startup(MFHelper::kVersion, MFHelper::kStartupLite),
                  present ? MFHelper::kOk : MFHelper::kNotSupported);
    }
    MFHelper::setBackEndProbe([] { return true; });
    // With the libraries loaded and the probe agreeing, the version is the only thing left to
    // refuse, and it has a result code of its own.
    EXPECT_EQ(helper.startup(0x10070, MFHelper::kStartupLite), MFHelper::kInvalidArgument);
    // This setter is not among the fixture's own calls, so the test clears the probe itself.
    MFHelper::setBackEndProbe({});
}

TEST_F(ViEDevices, ResultCodesHaveTheirTexts)
{
    // The numbered texts cover offsets 1 to 65023 from 0x80040200. Offset 0 and offset 65024,
    // which is 0x80050000, lie just outside and get the unknown text, written in upper-case hex
    // without leading zeros.
    const struct {
        uint32_t code;
        const char* text;
    } rows[] = {
        {0x80070032u, "The request is not supported."},
        {0x80070057u, "The parameter is incorrect."},
        {0x80040200u, "Unknown error 0x80040200"},
        {0x80040201u, "IDispatch error #1"},
        {0x80040200u + 65023u, "IDispatch error #65023"},
        {0x80040200u + 65024u, "Unknown error 0x80050000"},
        {0x1234u, "Unknown error 0x1234"},
        {0xC00D36E3u, "Unknown error 0xC00D36E3"},
    };
    // The codes from 0x80000000 up turn negative in the cast, yet must be printed as their
    // unsigned value.
    for (const auto& r : rows) EXPECT_EQ(errorText(int32_t(r.code)), r.text) << std::hex << r.code;
}

TEST_F(ViEDevices, ARestartKeepsTheDirectShowEngineItWasLeftWith)
{
    // Forced to DirectShow, then started again without the variable: Media Foundation stays off.
    Factory::resetForTests();
    // The probe would succeed, so if Media Foundation stays off, it is because of the engine left
    // behind and not for lack of support.
    Factory::setMediaFoundationProbe([] { return true; });
    ::setenv("ZN_VIE_CAPTURE_ENGINE", "dshow", 1);
    Factory::initialize();
    ::unsetenv("ZN_VIE_CAPTURE_ENGINE");
    Factory::shutdown();
    // Made after the first run, so the check for the missing line looks at the restart alone.
    TestSupport::LogCapture log;
    Factory::initialize();
    EXPECT_EQ(Factory::currentEngine(), Factory::kDirectShow);
    EXPECT_FALSE(Factory::mediaFoundationStarted());
    EXPECT_FALSE(log.has("Media Foundation is supported"));
    Factory::shutdown();
}

TEST_F(ViEDevices, TheDefaultProbeAsksTheMachinesBackEnd)
{
    // Real cameras on the machine count as well, so the expected result for "0" is worked out at
    // run time and not fixed.
    const bool nodes = !Media::Video::Capture::V4l2DeviceInfo::videoNodes().empty();
    for (const char* camera : {"1", "0"}) {
        SCOPED_TRACE(camera);
        ScopedEnv env("TK_TEST_CAMERA", camera);
        // Needed in each round: a shutdown keeps the engine, so a DirectShow result would
        // otherwise carry over into the next start.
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
    // The engine is set by hand after one initialisation, and the manager made next without a list
    // builds its own for that engine.
    for (int32_t engine : {Factory::kMixed, Factory::kMediaFoundation, Factory::kDirectShow}) {
        SCOPED_TRACE(engine);
        Factory::setCurrentEngine(engine);
        DeviceManager manager;
        const auto devices = manager.devices();
        // One device is expected from the mixed engine too, where entries of the same name are
        // merged.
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
    // -1 means that there is no list to ask, which differs from a list that doesn't know the id.
    EXPECT_EQ(empty.NumberOfCapabilities("x"), -1);
    Media::Video::VideoRotation rotation;
    EXPECT_EQ(empty.GetOrientation("x", rotation), -1);
}

TEST_F(ViEDevices, TheManagerLogsItselfBeforeItMakesItsDeviceInfo)
{
    ScopedEnv camera("TK_TEST_CAMERA", "1");
    // Done before the capture starts, so that the factory's own lines stay out of it.
    Factory::initialize();
    ASSERT_EQ(Factory::currentEngine(), Factory::kMixed);
    TestSupport::LogCapture log;
    {
        // The inner scope destroys the manager while the log is still capturing, so the
        // destructor's line is recorded as the last of the four.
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

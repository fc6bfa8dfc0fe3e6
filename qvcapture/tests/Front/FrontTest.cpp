/*
 * Runs the capture front against a fake world of scripted back ends and monitors and checks which
 * engines it creates, which one stays current and what it logs. A test fills a FakeWorld, builds a
 * capture on it with fakeCapture and calls grab a set number of times. The world's created list
 * then gives the engine ids in order of creation, repeats included. The world stays tied to the
 * capture, so a test may change scripts or monitors between grabs and see the effect.
 */
#include "QVCaptureTest/FakeCapture.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace QVCapture;

namespace {

using namespace QVCaptureTest;
using Ids = std::vector<uint32_t>;
constexpr uint32_t GDI = IQVCapture::kGDI, MAG = IQVCapture::kMAG, DUP = IQVCapture::kDUP;

struct Case {
    const char* name;
    const char* method; // ZN_QVCAPTURE_METHOD or null
    // A back end without an entry works, as the first row shows with an empty map.
    std::map<uint32_t, EngineScript> scripts;
    int grabs;
    Ids created;
    uint32_t current;
    // Lines that must appear in the log; others may appear too, and an empty list checks nothing.
    std::vector<const char*> logs;
};

TEST(Front, ChoosesFallsBackAndForcesEngines)
{
    const EngineScript broken{false, false};
    // Created lists show the fallback order MAG, DUP, GDI. When nothing works, a single grab goes
    // round that order until its eighth attempt, so the list ends with DUP in the third round and
    // no engine is left.
    const std::vector<Case> cases = {
        {"default order, all work", nullptr, {}, 3, {MAG}, MAG, {"Create QV Capture engine 2 (0) ..."}},
        {"magnifier not ready",
         nullptr,
         {{MAG, broken}},
         1,
         {MAG, DUP},
         DUP,
         {"Capture engine 2 failed, drop it ...", "Mark capture engine 2 as bad (-1)"}},
        {"only the image back end works", nullptr, {{MAG, broken}, {DUP, broken}}, 2, {MAG, DUP, GDI}, GDI, {}},
        {"forced GDI", "GDI", {}, 3, {GDI}, GDI, {"Found ZN_QVCAPTURE_METHOD: [GDI]"}},
        {"forced DUP, DUP fails", "DUP", {{DUP, broken}}, 2, {DUP, GDI}, GDI, {}},
        {"lower case is unknown",
         "gdi",
         {},
         1,
         {MAG},
         MAG,
         {"Unknown ZN_QVCAPTURE_METHOD [gdi]. (supported values MAG,GDI,DUP)",
          "Screen capture engine 65536 not supported by this platform"}},
        {"longer name is unknown",
         "GDIX",
         {},
         1,
         {MAG},
         MAG,
         {"Unknown ZN_QVCAPTURE_METHOD [GDIX]. (supported values MAG,GDI,DUP)"}},
        {"nothing works",
         nullptr,
         {{MAG, broken}, {DUP, broken}, {GDI, broken}},
         1,
         {MAG, DUP, GDI, MAG, DUP, GDI, MAG, DUP},
         IQVCapture::kNone,
         {"Can't capture screen in 8 attempts!"}},
    };
    for (const Case& c : cases) {
        TestSupport::LogCapture log;
        // Held by pointer so that only rows with a method set the variable; it is set before the
        // capture exists and stays set through its grabs.
        std::unique_ptr<TestSupport::ScopedEnv> env;
        if (c.method) env = std::make_unique<TestSupport::ScopedEnv>("ZN_QVCAPTURE_METHOD", c.method);
        FakeWorld w;
        w.monitors = {monitor(1, 0, 1920)};
        w.scripts = c.scripts;
        auto capture = fakeCapture(w);
        for (int i = 0; i < c.grabs; ++i) capture->grab(nullptr);
        EXPECT_EQ(w.created, c.created) << c.name;
        // No engine is current after a grab in which all attempts failed, so null is mapped to
        // kNone.
        const uint32_t current = capture->engine() ? capture->engine()->engineId : IQVCapture::kNone;
        EXPECT_EQ(current, c.current) << c.name;
        for (const char* line : c.logs) EXPECT_TRUE(log.has(line)) << c.name << ": " << line;
    }
}

TEST(Front, ReviewsScoreAndRetryEarlierEngines)
{
    TestSupport::LogCapture log;
    FakeWorld w;
    w.monitors = {monitor(1, 0, 1920)};
    w.scripts[MAG] = {false, false};
    auto capture = fakeCapture(w);
    for (int i = 0; i < 50; ++i) capture->grab(nullptr);
    // MAG is bad (-1) and not retried; DUP is marked good after 50 grabs.
    EXPECT_EQ(w.created, (Ids{MAG, DUP}));
    EXPECT_EQ(capture->engines()[0].second, -1);
    EXPECT_EQ(capture->engines()[1].second, 1);
    EXPECT_TRUE(log.has("Mark capture engine 3 as good (1)"));
    EXPECT_FALSE(log.has("Retry engine"));
    // The reset clears the -1 that kept MAG out and also gives up the current engine, which is why
    // DUP is created a second time below.
    capture->resetEngines();
    EXPECT_EQ(capture->engines()[0].second, 0);
    // From the top again: MAG (still failing), then DUP.
    capture->grab(nullptr);
    EXPECT_EQ(w.created, (Ids{MAG, DUP, MAG, DUP}));
}

TEST(Front, ForcedDupReviewNamingMagCreatesDup)
{
    TestSupport::LogCapture log;
    TestSupport::ScopedEnv env("ZN_QVCAPTURE_METHOD", "DUP");
    FakeWorld w;
    w.monitors = {monitor(1, 0, 1920)};
    w.scripts[DUP] = {false, false};
    auto capture = fakeCapture(w);
    // The first grab drops DUP and settles on GDI; the later ones only bring the review, which
    // names engine 2 (MAG). The forced method still decides what the next grab creates, so DUP
    // must work again before it.
    for (int i = 0; i < 50; ++i) capture->grab(nullptr);
    EXPECT_TRUE(log.has("Retry engine 2 (0) on next capture"));
    w.scripts[DUP] = {true, true};
    capture->grab(nullptr);
    EXPECT_EQ(w.created, (Ids{DUP, GDI, DUP}));
}

TEST(Front, ConfigurationsOnOtherMonitorsDropTheEngines)
{
    FakeWorld w;
    w.monitors = {monitor(1, 0, 1920), monitor(2, 1920, 1920)};
    auto capture = fakeCapture(w);
    RefObj::Ptr<SILConfig> second = RefObj::Ptr<SILConfig>::adopt(capture->createConfig());
    second->setMonitor(1);
    // The grabs go to the first, the second and again the first monitor. Each change of monitor
    // costs a new engine, hence three MAG entries.
    capture->grab(nullptr);
    capture->grab(second.get());
    capture->grab(nullptr);
    EXPECT_EQ(w.created, (Ids{MAG, MAG, MAG}));
    // An index past the end falls back to the first monitor.
    EXPECT_EQ(second->setMonitor(5), 0);
    EXPECT_EQ(second->monitor().number, 1u);
    // No monitor: no frame.
    w.monitors.clear();
    capture->updateLists();
    EXPECT_EQ(capture->grab(nullptr), nullptr);
}

TEST(Front, CursorPositionsInImageCoordinates)
{
    FakeWorld w;
    w.monitors = {monitor(1, 0, 1920), monitor(2, 1920, 2880, 144)};
    auto capture = fakeCapture(w);
    capture->mainConfig()->setMonitor(1);
    struct {
        int32_t x, expected;
    } cases[] = {{2064, 96}, {1910, -6}, {1920, 0}};
    // The second monitor starts at 1920 and has 144 dpi, so offsets shrink by 96/144: (2064 -
    // 1920) * 2 / 3 = 96. Left of the monitor, -10 gives -6.67, which is cut towards zero to -6.
    for (const auto& c : cases) {
        QVDesktopCapture::CursorPos pos;
        pos.x = c.x;
        capture->translateCursorPos(pos);
        EXPECT_EQ(pos.x, c.expected) << c.x;
    }
}

} // namespace

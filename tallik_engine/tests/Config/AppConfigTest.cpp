/*
 * Drives the configuration without a disk: sections are copied into one JSON document by
 * saveSection and out of it by loadSection, while save hands the text to MemConfig, whose writes
 * list the tests inspect. With no loop set, a store with delay 0 only marks the document changed,
 * so those tests call save themselves. The loop fixture sets one, and there a store posts the
 * saving, the timer and the listener notifications, which run when the test pumps. The running
 * flag and the captured log are shared by the whole process, so SetUp resets both before a test
 * starts.
 */
#include "TKE/AppConfig.h"
#include "TKE/ConfigWriter.h"

#include "AppTestUtil/EngineTestUtil.h"
#include "JSON/Object.h"
#include "TKE/Application.h"
#include "TKE/UI/AppCfgBridge.h"

#include <gtest/gtest.h>

#include <regex>

using TestUtil::LogCapture;
using TestUtil::MemConfig;

namespace {

// Every field at its default, as the file is written.
const char* const kDefaultText = "{\r\n"
                                 "    \"identity\": {\r\n"
                                 "        \"subscription_id\": \"\",\r\n"
                                 "        \"ws_token\": \"\",\r\n"
                                 "        \"access_token\": {\r\n"
                                 "            \"access_token\": \"\",\r\n"
                                 "            \"token_type\": \"\",\r\n"
                                 "            \"expires_at\": 0,\r\n"
                                 "            \"refresh_token\": \"\",\r\n"
                                 "            \"is_ws_token\": false\r\n"
                                 "        },\r\n"
                                 "        \"device_id\": \"\",\r\n"
                                 "        \"selected_persona\": \"\",\r\n"
                                 "        \"selected_number\": \"\"\r\n"
                                 "    },\r\n"
                                 "    \"hardware\": {\r\n"
                                 "        \"audio_input_device\": \"\",\r\n"
                                 "        \"audio_output_device\": \"\",\r\n"
                                 "        \"video_input_device\": \"\",\r\n"
                                 "        \"virtual_background_effect\": \"\",\r\n"
                                 "        \"noise_reduction\": true\r\n"
                                 "    },\r\n"
                                 "    \"notifications\": {\r\n"
                                 "        \"ring_on_incoming_call_enabled\": true,\r\n"
                                 "        \"chat_notifications_enabled\": true\r\n"
                                 "    }\r\n"
                                 "}";

// A platform section after the engine's three.
class UiSection : public TKE::ConfigSection {
public:
    // The name passed here is the section's key in the written document and the one shown in the
    // "[ui] not found" messages.
    UiSection() noexcept : ConfigSection("ui") {}
    // The fallback for a missing key repeats the field's initial value. The two must stay equal,
    // or a section read from a file without the key would differ from a fresh one.
    void readKeys(const JSON::Object& o) override { theme = o.getString("theme", "light").str(); }
    void writeKeys(TKE::ConfigWriter& w) const override { w.addString("theme", theme); }
    // The cast is unchecked, so other must really be a UiSection.
    void copyFrom(const ConfigSection& other) override { theme = static_cast<const UiSection&>(other).theme; }
    std::string theme = "light";
};

class PlatformConfig : public MemConfig {
public:
    // Members are constructed before the constructor's body runs, so the base class receives the
    // address of a complete section. Registering it here, after the base constructor, puts it
    // behind the engine's own sections in the document.
    PlatformConfig() { registerSection(&ui); }
    UiSection ui;
};

class AppConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // NoNotificationOrSaveAfterStopBegan switches the process-wide running flag off for a
        // while. Starting from a known state keeps one test's flag and log lines out of the next.
        TKE::Application::resetRunningForTests();
        LogCapture::get().clear();
    }
};

TEST_F(AppConfigTest, DefaultDocumentIsTheGoldenText)
{
    MemConfig config;
    // Without touch the document counts as unchanged and save would write nothing, as
    // UnchangedConfigIsNotWritten shows.
    config.touch();
    config.save();
    ASSERT_EQ(config.writes.size(), 1u);
    EXPECT_EQ(config.writes[0], kDefaultText);
}

TEST_F(AppConfigTest, PlatformSectionsFollowInTheSameStyle)
{
    PlatformConfig config;
    config.touch();
    config.save();
    ASSERT_EQ(config.writes.size(), 1u);
    std::string expected = kDefaultText;
    // Cuts the closing of the last section and of the document, 10 characters (line end, four
    // spaces, brace, line end, brace). The last section can then close with a comma and be
    // followed by the new one.
    expected.resize(expected.size() - std::string("\r\n    }\r\n}").size());
    expected += "\r\n    },\r\n    \"ui\": {\r\n        \"theme\": \"light\"\r\n    }\r\n}";
    EXPECT_EQ(config.writes[0], expected);
}

TEST_F(AppConfigTest, UnknownSectionIsLoggedAndIgnored)
{
    MemConfig config;
    UiSection ui;
    ui.theme = "dark";
    // MemConfig has no "ui" section registered. The load still marks the caller's section as
    // loaded and leaves its values alone: theme stays "dark" and does not fall back to "light".
    config.loadSection(ui);
    EXPECT_TRUE(ui.isLoaded());
    EXPECT_EQ(ui.theme, "dark");
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "TKE:: config section [ui] not found for load"));
    config.saveSection(ui, 0);
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "TKE:: config section [ui] not found for save"));
    // A store that found no section changed nothing in the document, so it must not cause a write
    // later.
    EXPECT_EQ(config.flagWord() & TKE::AppConfig::kChanged, 0u);
}

TEST_F(AppConfigTest, UnchangedConfigIsNotWritten)
{
    MemConfig config;
    config.save();
    EXPECT_TRUE(config.writes.empty());
    EXPECT_TRUE(LogCapture::get().has(Log::WRN, "TKE:: AppConfig is unchanged"));
}

TEST_F(AppConfigTest, StoreDuringWriteIsWrittenAfterIt)
{
    MemConfig config;
    // A held write stays in progress until completeWrite is called, which lets the test place a
    // store in the middle of it.
    config.holdWrites = true;
    TKE::IdentitySection id;
    id.subscription_id = "first";
    config.saveSection(id, 0);
    config.save();
    ASSERT_EQ(config.writes.size(), 1u);

    id.subscription_id = "second";
    config.saveSection(id, 0);
    // The store has already changed the document, but the first write is still running, so this
    // save only logs a warning. Writing now would put two writes on the same target at once.
    config.save();
    EXPECT_TRUE(LogCapture::get().has(Log::WRN, "TKE:: AppConfig already have save task"));
    EXPECT_EQ(config.writes.size(), 1u);

    // Finishing the first write finds the change made meanwhile and starts the second write by
    // itself, with no further call to save. Without that step "second" would stay in memory only.
    config.completeWrite();
    ASSERT_EQ(config.writes.size(), 2u);
    EXPECT_NE(config.writes[1].find("\"subscription_id\": \"second\""), std::string::npos);

    LogCapture::get().clear();
    // The second write is held too. Its completion makes the same check, finds nothing new and
    // ends the chain, leaving the changed and saving marks both clear.
    config.completeWrite();
    EXPECT_EQ(config.writes.size(), 2u);
    EXPECT_TRUE(LogCapture::get().has(Log::WRN, "TKE:: AppConfig is unchanged"));
    EXPECT_EQ(config.flagWord(), 0u);
}

// Steps of the configuration run on a loop that the test pumps itself.
class AppConfigLoopTest : public AppConfigTest {
protected:
    void SetUp() override
    {
        AppConfigTest::SetUp();
        config.loop = &loop;
        config.delayUnitMs = 1; // a delay of 10 "seconds" is 10 ms here
    }
    // Runs the handlers that are ready without waiting for a timer to expire, so a delayed save is
    // still pending afterwards.
    void pump() { loop.poll(true); }

    // Declared before config, which keeps a pointer to it. Members are destroyed in reverse order,
    // so the loop outlives its user.
    ASIO::EventLoop loop{false};
    MemConfig config;
};

TEST_F(AppConfigLoopTest, TwoDelayedStoresMakeOneTimerAndOneWrite)
{
    TKE::HardwareSection hw;
    hw.audio_input_device = "mic-1";
    config.saveSection(hw, 10);
    TKE::IdentitySection id;
    id.selected_number = "+15550100";
    // This store finds the delay of the first one already running and joins it instead of arming
    // another timer.
    config.saveSection(id, 10);
    pump();
    EXPECT_TRUE(config.hasDelayedSave());
    EXPECT_TRUE(config.writes.empty());

    // The timer's expiry is the only handler left: run until it wrote.
    for (int i = 0; i < 100 && config.writes.empty(); ++i) loop.runOne(true);
    // The timer writes the document as it stands on expiry, not just the section that armed it, so
    // one write carries both stores.
    ASSERT_EQ(config.writes.size(), 1u);
    EXPECT_NE(config.writes[0].find("\"audio_input_device\": \"mic-1\""), std::string::npos);
    EXPECT_NE(config.writes[0].find("\"selected_number\": \"+15550100\""), std::string::npos);
    EXPECT_FALSE(config.hasDelayedSave());
}

TEST_F(AppConfigLoopTest, ImmediateStoreCancelsTheDelayedSave)
{
    TKE::HardwareSection hw;
    hw.video_input_device = "cam";
    config.saveSection(hw, 10);
    pump();
    ASSERT_TRUE(config.hasDelayedSave());

    TKE::NotificationsSection n;
    n.chat_notifications_enabled = false;
    // Delay 0 saves on the next pump and makes the pending timer pointless. The hardware store
    // that was waiting for it goes out in the same write.
    config.saveSection(n, 0);
    pump();
    ASSERT_EQ(config.writes.size(), 1u);
    EXPECT_FALSE(config.hasDelayedSave());
    EXPECT_NE(config.writes[0].find("\"video_input_device\": \"cam\""), std::string::npos);
    EXPECT_NE(config.writes[0].find("\"chat_notifications_enabled\": false"), std::string::npos);

    // The cancelled timer never writes: the loop runs out of work without a second write.
    loop.ioContext().restart();
    // run returns once no work is left, so a timer still armed would be waited for and its write
    // counted below. The restart before it is needed because a context that has run out of work
    // would otherwise return at once.
    loop.ioContext().run();
    EXPECT_EQ(config.writes.size(), 1u);
}

TEST_F(AppConfigLoopTest, NoNotificationOrSaveAfterStopBegan)
{
    auto queue = makeRef<TestUtil::CountingQueue>();
    auto bridge = makeRef<TKE::UI::AppCfgBridge>();
    config.addListener(bridge.get());
    // The bridge's queue is set by attach; without an engine thread only the queue is kept.
    bridge->attach(queue);

    TKE::NotificationsSection n;
    config.saveSection(n, 0);
    pump();
    EXPECT_EQ(queue->wakes(), 1);
    EXPECT_EQ(config.writes.size(), 1u);

    // From here a store still reaches the document and sets kChanged, but it wakes no listener and
    // starts no write. Both counts therefore stay at 1.
    TKE::Application::setRunningForTests(false);
    n.chat_notifications_enabled = false;
    config.saveSection(n, 0);
    pump();
    EXPECT_EQ(queue->wakes(), 1);
    EXPECT_EQ(config.writes.size(), 1u);
    EXPECT_TRUE(config.flagWord() & TKE::AppConfig::kChanged);
    // Restored before the test ends because the flag belongs to the process, not to this fixture.
    TKE::Application::setRunningForTests(true);
    queue->runAll(); // the pending notification holds the bridge, which holds the queue
}

TEST_F(AppConfigLoopTest, IdentityChangeMarksTheBridgeCopyStale)
{
    auto queue = makeRef<TestUtil::CountingQueue>();
    auto bridge = makeRef<TKE::UI::AppCfgBridge>();
    bridge->attach(queue);
    config.addListener(bridge.get());

    struct Case {
        bool identity;
        bool staleAfter;
    };
    for (Case c : {Case{false, false}, Case{true, true}}) {
        // Loading again marks the bridge's copy as fresh at the start of a round, so whatever
        // makes it stale afterwards is this round's store.
        config.loadSection(bridge->identity);
        ASSERT_TRUE(bridge->identity.isLoaded());
        if (c.identity) {
            TKE::IdentitySection id;
            id.subscription_id = "777";
            config.saveSection(id, 0);
        } else {
            TKE::HardwareSection hw;
            config.saveSection(hw, 0);
        }
        // The order matters: pump runs the store's steps on the loop, which reach the bridge as a
        // listener, and runAll then runs what was put into its queue. Staleness is checked after
        // both.
        pump();
        queue->runAll();
        EXPECT_EQ(!bridge->identity.isLoaded(), c.staleAfter) << "identity=" << c.identity;
    }
    // Asking for the identity reloads a stale copy: the second round left it unloaded, and this
    // call fetches "777" and marks it loaded again.
    EXPECT_EQ(bridge->currentIdentity().subscription_id, "777");
    EXPECT_TRUE(bridge->identity.isLoaded());

    config.removeListener(bridge.get());
    EXPECT_EQ(config.listenerCount(), 0u);
    // Only the local reference is left: the listener list has let go of the bridge, and the
    // notifications that held it have run.
    EXPECT_EQ(bridge->refCount(), 1);
}

TEST_F(AppConfigLoopTest, ResetIdentityKeepsTheDeviceUntilLoaded)
{
    TKE::IdentitySection stored;
    stored.device_id = "dev-1";
    stored.subscription_id = "42";
    stored.access_token = "tok";
    stored.expires_at = 99;
    // The values are in the document when saveSection returns, so the bridge can read them below
    // without a pump.
    config.saveSection(stored, 0);

    auto bridge = makeRef<TKE::UI::AppCfgBridge>();
    TKE::IdentitySection& id = bridge->currentIdentity();
    ASSERT_EQ(id.subscription_id, "42");
    // Clears the bridge's own copy, not the stored document. The copy stays marked as loaded,
    // otherwise the next currentIdentity would bring the old sign-in straight back.
    bridge->resetIdentity();
    EXPECT_EQ(id.device_id, "dev-1");
    EXPECT_EQ(id.subscription_id, "");
    EXPECT_EQ(id.access_token, "");
    EXPECT_EQ(id.expires_at, 0u);
    EXPECT_TRUE(id.isLoaded());
    // An explicit load ignores the loaded mark and overwrites the cleared fields with the stored
    // ones, so "42" and "tok" return.
    config.loadSection(id);
    EXPECT_EQ(id.subscription_id, "42");
    EXPECT_EQ(id.access_token, "tok");
}

TEST_F(AppConfigTest, WaitForSaveRounds)
{
    struct Case {
        const char* name;
        bool pending;        // a write is running when the wait starts
        uint32_t completeAt; // round whose hook completes the write (0: never)
        uint32_t roundsSeen;
        bool tooSlow;
    };
    const Case cases[] = {
        {"idle", false, 0, 0, false},
        {"completes in round 3", true, 3, 3, false},
        {"never completes", true, 0, 10, true},
    };
    for (const Case& c : cases) {
        LogCapture::get().clear();
        MemConfig config;
        config.holdWrites = true;
        // Rounds without a pause let the case that gives up after 10 of them finish at once.
        config.waitRoundTime = std::chrono::milliseconds(0);
        if (c.pending) {
            config.touch();
            config.save();
        }
        uint32_t seen = 0;
        // Rounds are counted from 1, which is why completeAt 0 matches none. With completeAt 3 the
        // hook finishes the write in the third round, the wait ends there and three warnings have
        // been logged.
        config.onWaitRound = [&](uint32_t round) {
            seen = round;
            if (round == c.completeAt) config.completeWrite();
        };
        config.waitForSave();
        EXPECT_EQ(seen, c.roundsSeen) << c.name;
        EXPECT_EQ(LogCapture::get().count(Log::WRN, "TKE:: wait for save config task ..."), c.roundsSeen) << c.name;
        EXPECT_EQ(LogCapture::get().has(Log::FLT, "TKE:: save config task is too slow, ignore it ..."), c.tooSlow)
            << c.name;
    }
}

TEST_F(AppConfigTest, DeviceIdIsARandomVersion4Uuid)
{
    // The third group starts with the version digit 4 and the fourth with 8, 9, a or b, the
    // variant bits 10. The whole is 32 digits and 4 hyphens, the 36 characters the file tests
    // check for.
    std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::string a = TKE::AppConfig::generateDeviceId();
    std::string b = TKE::AppConfig::generateDeviceId();
    EXPECT_TRUE(std::regex_match(a, form)) << a;
    EXPECT_TRUE(std::regex_match(b, form)) << b;
    EXPECT_NE(a, b);
}

} // namespace

// The writer appends to the caller's string as it goes, so a second close that was not ignored
// would leave an extra brace in the text. The comma after the nested object belongs to the member
// that follows it, and the outer braces are absent because top is compared while still open.
TEST(ConfigWriterTest, ANestedObjectClosesOnce)
{
    std::string text;
    TKE::ConfigWriter top(text);
    TKE::ConfigWriter ui = top.openObject("ui");
    ui.addBool("muteMic", true);
    ui.close();
    ui.close();
    top.addUInt64("inviteTab", 2);
    EXPECT_EQ(text, "    \"ui\": {\r\n        \"muteMic\": true\r\n    },\r\n    \"inviteTab\": 2");
}

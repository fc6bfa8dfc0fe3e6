// The interface's configuration against a real engine thread and file: the "ui", "placement" and
// "lobby" sections as written, read back, delayed placement saves, lobby notifications to every
// window and the identity reset.
#include "TestSupport/ReadFile.h"
#include "UxTestSupport/UxTestApp.h"
#include "TKD/Handle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace UxTest;

namespace {

// Counts the file writes of the configuration.
class CountingConfig : public TKD::UxAppConfig {
public:
    using UxAppConfig::UxAppConfig;
    void write(std::string text) override
    {
        // Counted before the real write, so a write is included even while it is still going on.
        // The counter is atomic because the test thread reads it while the engine may be writing.
        ++writes;
        UxAppConfig::write(std::move(text));
    }
    std::atomic<int> writes{0};
};

class ConfigApp : public TestApp {
public:
    // Points into the configuration that the application owns, so it is valid only until the
    // application is destroyed.
    CountingConfig* counting = nullptr;

protected:
    std::unique_ptr<TKE::AppConfig> createConfig() override
    {
        auto config = std::make_unique<CountingConfig>(appDir, nullptr);
        // Both plain pointers are taken before ownership passes to the caller. Moving the
        // unique_ptr does not move the object, so they stay good.
        counting = config.get();
        uxConfig = config.get();
        return config;
    }
};

// Compared byte for byte from the "ui" line to the closing brace, so line ends, indentation and
// the order of keys count. Placement values are written as quoted strings, splitter positions as
// plain numbers.
const char kDefaults[] = "    \"ui\": {\r\n"
                         "        \"call\": {\r\n"
                         "            \"button3\": \"\",\r\n"
                         "            \"button4\": \"\",\r\n"
                         "            \"button5\": \"\"\r\n"
                         "        },\r\n"
                         "        \"splitters\": {\r\n"
                         "            \"homeTab\": 0,\r\n"
                         "            \"phoneTab\": 0,\r\n"
                         "            \"contactsTab\": 0,\r\n"
                         "            \"chatTab\": 0,\r\n"
                         "            \"groupTab\": 0,\r\n"
                         "            \"confAttendee\": 0\r\n"
                         "        },\r\n"
                         "        \"inviteTab\": 0\r\n"
                         "    },\r\n"
                         "    \"placement\": {\r\n"
                         "        \"main\": {\r\n"
                         "            \"x\": \"0\",\r\n"
                         "            \"y\": \"0\",\r\n"
                         "            \"width\": \"0\",\r\n"
                         "            \"height\": \"0\"\r\n"
                         "        },\r\n"
                         "        \"conf\": {\r\n"
                         "            \"x\": \"0\",\r\n"
                         "            \"y\": \"0\",\r\n"
                         "            \"width\": \"0\",\r\n"
                         "            \"height\": \"0\"\r\n"
                         "        }\r\n"
                         "    },\r\n"
                         "    \"lobby\": {\r\n"
                         "        \"startVideo\": false,\r\n"
                         "        \"muteMic\": false\r\n"
                         "    }\r\n"
                         "}";

// Differs from the defaults where quoting and number ranges matter: an escaped quote, a negative
// position and the largest 32-bit unsigned value. Keys that the test leaves alone keep their
// defaults.
const char kChanged[] = "    \"ui\": {\r\n"
                        "        \"call\": {\r\n"
                        "            \"button3\": \"park\",\r\n"
                        "            \"button4\": \"say \\\"hi\\\"\",\r\n"
                        "            \"button5\": \"\"\r\n"
                        "        },\r\n"
                        "        \"splitters\": {\r\n"
                        "            \"homeTab\": 310,\r\n"
                        "            \"phoneTab\": 0,\r\n"
                        "            \"contactsTab\": 0,\r\n"
                        "            \"chatTab\": 0,\r\n"
                        "            \"groupTab\": 0,\r\n"
                        "            \"confAttendee\": 4294967295\r\n"
                        "        },\r\n"
                        "        \"inviteTab\": 2\r\n"
                        "    },\r\n"
                        "    \"placement\": {\r\n"
                        "        \"main\": {\r\n"
                        "            \"x\": \"-20\",\r\n"
                        "            \"y\": \"40\",\r\n"
                        "            \"width\": \"1280\",\r\n"
                        "            \"height\": \"720\"\r\n"
                        "        },\r\n"
                        "        \"conf\": {\r\n"
                        "            \"x\": \"0\",\r\n"
                        "            \"y\": \"0\",\r\n"
                        "            \"width\": \"0\",\r\n"
                        "            \"height\": \"0\"\r\n"
                        "        }\r\n"
                        "    },\r\n"
                        "    \"lobby\": {\r\n"
                        "        \"startVideo\": true,\r\n"
                        "        \"muteMic\": false\r\n"
                        "    }\r\n"
                        "}";

using TestSupport::readFile;

// From the "ui" section to the end.
std::string interfacePart(const std::string& file)
{
    size_t at = file.find("    \"ui\": {");
    // Without the check, substr(npos) would throw. An empty result makes the comparison fail and
    // print the difference instead.
    return at == std::string::npos ? std::string() : file.substr(at);
}

std::string text(tkd_EString v)
{
    return std::string(v.ptr ? v.ptr : "", static_cast<size_t>(v.len));
}

// Owns one exported string for a scope. It must not be copied, since each copy would destroy the
// same handle.
struct Native {
    explicit Native(const std::string& t) : s(tkd_createStdString(static_cast<int32_t>(t.size())))
    {
        std::copy(t.begin(), t.end(), s.data);
    }
    ~Native() { tkd_destroyStdString(s.handle); }
    tkd_stdString s;
};

std::mutex g_mutex;
// Holds one thread id for each callback, so the tests can check both how many came and where they
// ran. Several UI threads append to it, hence the mutex.
std::vector<std::thread::id> g_lobbyCalls;
void onLobby()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lobbyCalls.push_back(std::this_thread::get_id());
}

class Config : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears what an earlier application left as the running one, before a new one is made.
        TKE::Application::resetRunningForTests();
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            g_lobbyCalls.clear();
        }
        app = std::make_unique<ConfigApp>();
        // Must be set before the start, because createConfig() passes it to the configuration.
        app->appDir = dir.path;
    }
    void TearDown() override
    {
        stopApp();
        TKE::Application::resetRunningForTests();
    }
    void startApp()
    {
        app->start();
        // The start leaves tasks for the main thread. No loop runs here, so the test thread
        // carries them out.
        app->runMain();
    }
    void stopApp()
    {
        // Makes a second call harmless: a test may stop the application itself, and TearDown()
        // calls this again.
        if (!app) return;
        // Windows go first, while the engine still runs. Then the engine stops, the main thread's
        // remaining tasks run, and only after that is the application destroyed.
        for (auto& w : windows) w->destroy();
        windows.clear();
        // Skipped when the test has already stopped the engine by hand and cleared the flag.
        if (started) app->stop();
        app->runMain();
        app.reset();
        TKE::Application::resetRunningForTests();
    }
    void restart()
    {
        stopApp();
        app = std::make_unique<ConfigApp>();
        // The same directory as before, so the new application reads the file that the stopped one
        // wrote.
        app->appDir = dir.path;
        started = true;
        startApp();
    }
    TestWindow::Ptr addWindow(TestChannel::Ptr& channel)
    {
        // The channel is handed back through the parameter, since a test that runs a UI thread
        // needs it together with the window.
        channel = makeRef<TestChannel>();
        channel->setEngine(this);
        auto w = makeRef<TestWindow>();
        w->init();
        w->setQueue(makeRef<TKD::UxQueue>(channel));
        // Kept here as well, so that stopApp() can destroy each window, whatever the test does
        // with its own reference.
        windows.push_back(w);
        return w;
    }
    std::string file() const { return dir.path + "/Tallik.json"; }
    // Runs the main thread's tasks until cond holds (bounded).
    bool pumpMainUntil(const std::function<bool()>& cond)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!cond()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // When there was nothing to run, the thread yields, giving the engine thread time to
            // post the next task.
            if (app->runMain() == 0) std::this_thread::yield();
        }
        return true;
    }

    // Declared before the application, so it is destroyed after it and the directory outlasts the
    // writes.
    TempDir dir;
    std::unique_ptr<ConfigApp> app;
    std::vector<TestWindow::Ptr> windows;
    // Starts out true on the understanding that each test calls startApp() first.
    bool started = true;
};

TEST_F(Config, FirstRunWritesTheDefaultsAndADeviceIdAndSwitchesStartWithSessionOn)
{
    startApp();
    EXPECT_TRUE(app->firstStart);
    EXPECT_TRUE(app->runOnStartUp);
    EXPECT_EQ(app->secondaryWindows, 1);

    TestChannel::Ptr channel;
    TestWindow::Ptr w = addWindow(channel);
    auto* bridge = tkd_cfg_create(TKD::handleOf<tkd_queue>(w->queue().get()), nullptr);
    std::string device = text(tkd_cfg_identity_getDeviceId(bridge));
    // The id is a random UUID in text form: 32 hex digits and 4 hyphens make 36 characters.
    // Position 14 holds the version, 4, and position 19 the variant, one of 8, 9, a or b.
    ASSERT_EQ(device.size(), 36u);
    EXPECT_EQ(device[14], '4');
    EXPECT_NE(std::string("89ab").find(device[19]), std::string::npos);
    // The value -1 reads back as 0, so it switches the setting off. The restart below relies on
    // this to show that only a first start switches it on.
    tkd_cfg_sw_config_setStartupEnabled(-1);
    EXPECT_EQ(tkd_cfg_sw_config_getStartupEnabled(), 0);
    tkd_cfg_destroy(bridge);
    // The file is read only after the stop, when waiting saves have been written.
    stopApp();

    std::string written = readFile(file());
    EXPECT_EQ(interfacePart(written), kDefaults);
    EXPECT_NE(written.find(device), std::string::npos);

    restart();
    EXPECT_FALSE(app->firstStart);
    EXPECT_FALSE(app->runOnStartUp) << "a later start leaves the setting alone";
    TestWindow::Ptr w2 = addWindow(channel);
    bridge = tkd_cfg_create(TKD::handleOf<tkd_queue>(w2->queue().get()), nullptr);
    // The same id after a restart shows that it was read from the file and not made anew.
    EXPECT_EQ(text(tkd_cfg_identity_getDeviceId(bridge)), device);
    EXPECT_EQ(tkd_cfg_ui_getSplitterHomeTab(bridge), 0u);
    EXPECT_EQ(tkd_cfg_lobby_getStartVideo(bridge), 0);
    EXPECT_EQ(tkd_cfg_notifications_getChatNotifications(bridge), 1);
    tkd_cfg_destroy(bridge);
}

TEST_F(Config, ChangedSectionsAreWrittenExactlyAndReadBack)
{
    startApp();
    TestChannel::Ptr channel;
    TestWindow::Ptr w = addWindow(channel);
    auto* bridge = tkd_cfg_create(TKD::handleOf<tkd_queue>(w->queue().get()), nullptr);
    // The second text contains quotes, which must be escaped in the file and come back without the
    // backslashes.
    Native park("park"), hi("say \"hi\"");
    tkd_cfg_ui_setCallButton3(bridge, park.s.handle);
    tkd_cfg_ui_setCallButton4(bridge, hi.s.handle);
    tkd_cfg_ui_setSplitterHomeTab(bridge, 310);
    // The top of the unsigned 32-bit range: a signed conversion on the way to the file or back
    // would turn it into -1.
    tkd_cfg_ui_setSplitterConfAttendee(bridge, 4294967295u);
    tkd_cfg_ui_setInviteTab(bridge, 2);
    // One flush covers the five setters above it. The lobby section has its own.
    tkd_cfg_ui_flush(bridge);
    // Any value but 0 would do as true here: 5 is written as true and reads back as 1.
    tkd_cfg_lobby_setStartVideo(bridge, 5);
    tkd_cfg_lobby_flush(bridge);
    // Goes to the configuration directly, not through the bridge. The arguments are x, y, width
    // and height.
    app->uxConfig->saveMainPlacement(-20, 40, 1280, 720);
    tkd_cfg_destroy(bridge);
    stopApp();
    EXPECT_EQ(interfacePart(readFile(file())), kChanged);

    restart();
    TestWindow::Ptr w2 = addWindow(channel);
    bridge = tkd_cfg_create(TKD::handleOf<tkd_queue>(w2->queue().get()), nullptr);
    EXPECT_EQ(text(tkd_cfg_ui_getCallButton4(bridge)), "say \"hi\"");
    EXPECT_EQ(tkd_cfg_ui_getSplitterConfAttendee(bridge), 4294967295u);
    EXPECT_EQ(tkd_cfg_lobby_getStartVideo(bridge), 1);
    TKD::PlacementSection placement;
    app->uxConfig->loadSection(placement);
    EXPECT_EQ(placement.main, (TKD::PlacementSection::Rect{-20, 40, 1280, 720}));
    tkd_cfg_destroy(bridge);
}

TEST_F(Config, ABadPlacementValueStaysDefaultAlone)
{
    // In "main" x and y are good, while "abc" and the empty text are not numbers, which gives
    // {-20, 7, 0, 0}. In "conf" 2147483648 is one more than a signed 32-bit integer holds, so x
    // stays 0 while the width of 640 is still taken.
    std::ofstream(file(), std::ios::binary)
        << "{\"identity\": {\"device_id\": \"11111111-2222-4333-8444-555555555555\"},"
           "\"placement\": {\"main\": {\"x\": \"-20\", \"y\": \"7\", \"width\": \"abc\", \"height\": \"\"},"
           "\"conf\": {\"x\": \"2147483648\", \"width\": \"640\"}},"
           "\"lobby\": {\"muteMic\": true}}";
    startApp();
    EXPECT_FALSE(app->firstStart);
    TKD::PlacementSection placement;
    app->uxConfig->loadSection(placement);
    EXPECT_EQ(placement.main, (TKD::PlacementSection::Rect{-20, 7, 0, 0}));
    EXPECT_EQ(placement.conf, (TKD::PlacementSection::Rect{0, 0, 640, 0})) << "out of range stays default";
    TKD::LobbySection lobby;
    app->uxConfig->loadSection(lobby);
    EXPECT_TRUE(lobby.muteMic) << "the section after the bad value is read";
}

TEST_F(Config, TwoPlacementSavesInTheDelayWriteOnceKeepingTheOtherWindow)
{
    // The file starts with a "conf" rectangle only, so the test can see whether saving "main"
    // keeps it.
    std::ofstream(file(), std::ios::binary)
        << "{\"identity\": {\"device_id\": \"11111111-2222-4333-8444-555555555555\"},"
           "\"placement\": {\"conf\": {\"x\": \"5\", \"y\": \"6\", \"width\": \"7\", \"height\": \"8\"}}}";
    startApp();
    app->counting->delayUnitMs = 3600 * 1000; // the delayed write fires only at the stop
    // Taken after the start, so that writes made by the start itself are not counted.
    const int before = app->counting->writes.load();
    app->uxConfig->saveMainPlacement(1, 2, 3, 4);
    // Replaces the values of the first save while that one still waits, so only 10, 20, 30 and 40
    // may reach the file.
    app->uxConfig->saveMainPlacement(10, 20, 30, 40);
    CountingConfig* pending = app->counting;
    // Without this wait the next check could pass simply because the engine thread had not yet
    // seen the saves.
    EXPECT_TRUE(pumpMainUntil([pending] { return pending->hasDelayedSave(); })) << "the engine thread set the timer";
    EXPECT_EQ(app->counting->writes.load(), before);
    CountingConfig* config = app->counting;
    // Stopped by hand, not through stopApp(), which would also destroy the application and with it
    // the counter read below. Clearing the flag keeps TearDown() from stopping it a second time.
    app->stop();
    started = false;
    EXPECT_EQ(config->writes.load(), before + 1);
    std::string written = readFile(file());
    EXPECT_NE(written.find("\"main\": {\r\n            \"x\": \"10\",\r\n            \"y\": \"20\",\r\n"
                           "            \"width\": \"30\",\r\n            \"height\": \"40\""),
              std::string::npos);
    EXPECT_NE(written.find("\"conf\": {\r\n            \"x\": \"5\",\r\n            \"y\": \"6\",\r\n"
                           "            \"width\": \"7\",\r\n            \"height\": \"8\""),
              std::string::npos);
}

TEST_F(Config, ALobbyChangeCallsEveryWindowsLobbyCallbackOnItsThread)
{
    startApp();
    TestChannel::Ptr channelA, channelB;
    TestWindow::Ptr a = addWindow(channelA);
    TestWindow::Ptr b = addWindow(channelB);
    // Each window gets a thread that serves its queue. Declared after the windows and channels,
    // these objects are destroyed before them.
    UiThread uiA(a.get(), channelA);
    UiThread uiB(b.get(), channelB);
    const tkd_cfg_Link link{onLobby};
    auto* bridgeA = tkd_cfg_create(TKD::handleOf<tkd_queue>(a->queue().get()), &link);
    auto* bridgeB = tkd_cfg_create(TKD::handleOf<tkd_queue>(b->queue().get()), &link);
    // Read before the change, so that window B already has its own copy with the old value. The
    // last check then shows that this copy was renewed.
    EXPECT_EQ(tkd_cfg_lobby_getMuteMic(bridgeB), 0);

    tkd_cfg_lobby_setMuteMic(bridgeA, 1);
    tkd_cfg_lobby_flush(bridgeA);
    // The news of a change passes through the main thread, so the test has to run that thread's
    // tasks while it waits for the two callbacks.
    ASSERT_TRUE(pumpMainUntil([] {
        std::lock_guard<std::mutex> lock(g_mutex);
        return g_lobbyCalls.size() >= 2;
    }));
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        ASSERT_EQ(g_lobbyCalls.size(), 2u);
        // Two calls on different threads, both known, mean that each window was called once on its
        // own thread.
        EXPECT_NE(g_lobbyCalls[0], g_lobbyCalls[1]);
        for (auto id : g_lobbyCalls) EXPECT_TRUE(id == uiA.id() || id == uiB.id());
    }
    // Window B's copy was marked stale and reads the new value (on its own thread in the program).
    EXPECT_EQ(tkd_cfg_lobby_getMuteMic(bridgeB), 1);
    tkd_cfg_destroy(bridgeA);
    tkd_cfg_destroy(bridgeB);
}

TEST_F(Config, IdentityResetKeepsOnlyTheDeviceId)
{
    startApp();
    TestChannel::Ptr channel;
    TestWindow::Ptr w = addWindow(channel);
    auto* bridge = tkd_cfg_create(TKD::handleOf<tkd_queue>(w->queue().get()), nullptr);
    std::string device = text(tkd_cfg_identity_getDeviceId(bridge));
    Native sub("sub-42"), persona("p-7");
    tkd_cfg_identity_setSubscriptionId(bridge, sub.s.handle);
    tkd_cfg_identity_setSelectedPersona(bridge, persona.s.handle);
    tkd_cfg_identity_setExpiresAt(bridge, 1234);
    tkd_cfg_identity_flush(bridge);
    // Shows that the value was really set, so its absence after the reset means something.
    EXPECT_EQ(text(tkd_cfg_identity_getSubscriptionId(bridge)), "sub-42");

    tkd_cfg_identity_reset(bridge);
    // The reset is flushed like any other change, and the file is read only after the stop.
    tkd_cfg_identity_flush(bridge);
    tkd_cfg_destroy(bridge);
    stopApp();
    std::string written = readFile(file());
    // The other fields are still written, but empty or 0. The device id is the one value that must
    // survive.
    EXPECT_NE(written.find("\"device_id\": \"" + device + "\""), std::string::npos);
    EXPECT_NE(written.find("\"subscription_id\": \"\""), std::string::npos);
    EXPECT_NE(written.find("\"selected_persona\": \"\""), std::string::npos);
    EXPECT_NE(written.find("\"expires_at\": 0"), std::string::npos);
    EXPECT_EQ(written.find("sub-42"), std::string::npos);
}

} // namespace

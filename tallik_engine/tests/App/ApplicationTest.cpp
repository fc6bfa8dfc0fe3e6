#include "TKE/Application.h"

#include "AppTestUtil/EngineTestUtil.h"
#include "TKE/Conf/MediaSettings.h"
#include "TKE/FileAppConfig.h"
#include "TKE/ReportProblem/FileAttachment.h"
#include "TKE/ReportProblem/LogsAttachment.h"
#include "TKE/ReportProblem/Reporter.h"
#include "TKE/Settings.h"
#include "TKE/UI/AppCfgBridge.h"
#include "Log/formatLine.h"
#include "Utils/StopDeadline.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <mutex>

using TestUtil::CountingQueue;
using TestUtil::LogCapture;
using TestUtil::TempDir;

namespace {

// What the stand-ins did, in order, from any thread.
class Journal {
public:
    void add(std::string event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(std::move(event));
    }
    std::vector<std::string> events() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    // The events that begin with prefix, in order.
    std::vector<std::string> with(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& e : events()) {
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        }
        return out;
    }
    bool has(const std::string& event) const
    {
        auto all = events();
        return std::find(all.begin(), all.end(), event) != all.end();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_events;
};

class RecService : public TKE::Hooks::Service {
public:
    RecService(Journal& j, std::string name) : m_j(j), m_name(std::move(name)) { m_j.add(m_name + ".create"); }
    ~RecService() override { m_j.add(m_name + ".destroy"); }
    void start() override { m_j.add(m_name + ".start"); }
    void stop() override { m_j.add(m_name + ".stop"); }

private:
    Journal& m_j;
    std::string m_name;
};

class RecMedia : public TKE::Hooks::MediaSettings {
public:
    explicit RecMedia(Journal& j) : m_j(j) { m_j.add("media.create"); }
    ~RecMedia() override { m_j.add("media.destroy"); }
    void refreshDevices() override { m_j.add("media.refresh"); }
    void current(TKE::HardwareSection& out) const override { out.audio_input_device = "usb-mic"; }
    void apply(const TKE::HardwareSection& in) override
    {
        m_j.add("media.apply " + in.audio_input_device + " " + (in.noise_reduction ? "nr" : "no-nr"));
    }

private:
    Journal& m_j;
};

class RecRotation : public TKE::Hooks::FileRotation {
public:
    explicit RecRotation(Journal& j) : m_j(j) { m_j.add("rotation.create"); }
    ~RecRotation() override { m_j.add("rotation.destroy"); }
    void start() override { m_j.add("rotation.start"); }
    void stop() override { m_j.add("rotation.stop"); }
    void init(uint32_t ms) override { m_j.add("rotation.init " + std::to_string(ms)); }
    void addRule(const std::string& dir, const std::string& file, uint64_t age, uint64_t size,
                 std::function<void()> hook, std::function<void(bool)> flush) override
    {
        rules.push_back(dir + "|" + file + "|" + std::to_string(age) + "|" + std::to_string(size) + "|" +
                        (hook ? "h" : "-") + (flush ? "f" : "-"));
    }
    std::vector<std::string> rules;

private:
    Journal& m_j;
};

class RecTracker : public TKE::Hooks::Tracker {
public:
    explicit RecTracker(Journal& j) : m_j(j) { m_j.add("tracker.create"); }
    ~RecTracker() override { m_j.add("tracker.destroy"); }
    void start() override { m_j.add("tracker.start"); }
    void stop() override { m_j.add("tracker.stop"); }
    void configure(const std::string& url, uint32_t n, const std::string& client) override
    {
        m_j.add("tracker.configure " + url + " " + std::to_string(n) + " " + client);
    }

private:
    Journal& m_j;
};

class RecReporter : public TKE::Hooks::Reporter {
public:
    explicit RecReporter(Journal& j) : m_j(j) { m_j.add("reporter.create"); }
    ~RecReporter() override { m_j.add("reporter.destroy"); }
    void start() override { m_j.add("reporter.start"); }
    void stop() override { m_j.add("reporter.stop"); }
    void configure(const Settings& s) override
    {
        m_j.add("reporter.configure " + s.url + " " + s.user + " " + s.key + " [" + s.installationId + "]");
    }
    void addAttachment(RefObj::Ptr<TKE::ReportProblem::Attachment> attachment) override
    {
        if (auto* logs = dynamic_cast<TKE::ReportProblem::LogsAttachment*>(attachment.get()))
            m_j.add("reporter.logs " + logs->logDir.string());
        else if (auto* file = dynamic_cast<TKE::ReportProblem::FileAttachment*>(attachment.get()))
            m_j.add("reporter.file " + file->path.string());
    }
    void report(const std::string& contact, const std::string& description) override
    {
        m_j.add("reporter.report [" + contact + "] " + description);
    }

private:
    Journal& m_j;
};

class RecVoip : public TKE::Hooks::VoipService {
public:
    explicit RecVoip(Journal& j) : m_j(j) {}
    bool isStarted() const override { return started; }
    void setAudioCodec(int code) override { m_j.add("voip.codec " + std::to_string(code)); }
    void start(ASIO::EventLoop& loop, const std::string& root) override
    {
        auto* engine = TKE::EngineThread::instance();
        m_j.add(std::string("voip.start ") + (&loop == engine ? "engine " : "other ") +
                (engine && engine->isLoopThread() ? "on engine " : "elsewhere ") + root);
        startThread = Log::detail::currentThreadName();
        started = startSucceeds;
    }
    void setResourceFolders(const std::string& krisp, const std::string& sounds) override
    {
        m_j.add("voip.folders " + krisp + " " + sounds);
    }
    void stop() override
    {
        auto* engine = TKE::EngineThread::instance();
        m_j.add(std::string("voip.stop ") + (engine && engine->isLoopThread() ? "on engine" : "elsewhere"));
    }
    bool startSucceeds = true;
    std::atomic<bool> started{false};
    std::string startThread; // the log's name of the thread that ran start()

private:
    Journal& m_j;
};

class RecCalls : public TKE::Hooks::CallSessions {
public:
    explicit RecCalls(Journal& j) : m_j(j) {}
    void syncVoipLegs() override
    {
        syncThread = Log::detail::currentThreadName();
        m_j.add("calls.sync");
    }
    std::string syncThread;
    void updateActiveCallState() override
    {
        m_j.add("calls.state");
        if (!signalled.exchange(true)) hardwareApplied.set_value();
    }
    // Records where it ran; the calls end at once unless the service is gone (holdEnded).
    void hangUpAll(std::function<void()> ended) override
    {
        auto* engine = TKE::EngineThread::instance();
        m_j.add(std::string("calls.hangUp ") + (engine && engine->isLoopThread() ? "on engine" : "elsewhere"));
        if (holdEnded)
            held = std::move(ended);
        else
            ended();
    }
    bool holdEnded = false;
    std::function<void()> held;
    // Set by the last step of applyHardwareOnStart.
    std::promise<void> hardwareApplied;
    std::atomic<bool> signalled{false};

private:
    Journal& m_j;
};

class RecNetwork : public TKE::Hooks::DataNetwork {
public:
    explicit RecNetwork(Journal& j) : m_j(j) {}
    void clearFreeList() override
    {
        m_j.add(std::string("dp.clear ") + (TKE::EngineThread::instance() && TKE::EngineThread::instance()->isRunning()
                                                ? "engine running"
                                                : "engine ended"));
    }

private:
    Journal& m_j;
};

class RecConfig : public TKE::FileAppConfig {
public:
    RecConfig(Journal& j, const std::string& dir) : FileAppConfig(dir), m_j(j) {}
    void load() override
    {
        m_j.add("config.load");
        FileAppConfig::load();
    }
    void write(std::string text) override
    {
        m_j.add("config.write");
        FileAppConfig::write(std::move(text));
    }

private:
    Journal& m_j;
};

// The application with recording stand-ins for every service.
class RecApp : public TKE::Application {
public:
    // The journal outlives the application: the services record their destruction in it.
    RecApp(const std::string& dir, Journal& journal) : j(journal)
    {
        setupDataDir(dir);
        exeDir = "/opt/tallik";
        version = Utils::Version(6, 2, 17);
    }
    ~RecApp() override = default;

    TKE::UIQueue::Ptr createUIQueue() override
    {
        j.add("queue.create");
        queue = makeRef<CountingQueue>();
        return queue;
    }
    std::unique_ptr<TKE::AppConfig> createConfig() override
    {
        j.add("config.create");
        return std::make_unique<RecConfig>(j, appDir);
    }
    std::unique_ptr<TKE::Hooks::Service> createDisplayCapture() override
    {
        return std::make_unique<RecService>(j, "display");
    }
    std::unique_ptr<TKE::Hooks::MediaSettings> createMediaSettings() override { return std::make_unique<RecMedia>(j); }
    std::unique_ptr<TKE::Hooks::Tracker> createTracker() override { return std::make_unique<RecTracker>(j); }
    std::unique_ptr<TKE::Hooks::Reporter> createReporter() override
    {
        if (realReporter) return TKE::Application::createReporter();
        return std::make_unique<RecReporter>(j);
    }
    void postToMain(TKE::UIQueue::Task task) override { task(); }
    void showReportProblemResult(const std::string& text) override { j.add("result " + text); }

    std::unique_ptr<TKE::Hooks::FileRotation> newFileRotation() override
    {
        auto r = std::make_unique<RecRotation>(j);
        rotation = r.get();
        return r;
    }
    std::unique_ptr<TKE::Hooks::Service> createCaptureThread(int parameter) override
    {
        return std::make_unique<RecService>(j, "capture" + std::to_string(parameter));
    }
    std::unique_ptr<TKE::Hooks::Service> createUpdateService() override
    {
        auto* engine = TKE::EngineThread::instance();
        j.add(std::string("engine ") + (engine && engine->name() == "ENGINE" ? "ready" : "missing"));
        return std::make_unique<RecService>(j, "update");
    }
    TKE::Hooks::VoipService* voipService() override { return withVoip ? &voip : nullptr; }
    TKE::Hooks::CallSessions* callSessions() override { return &calls; }
    TKE::Hooks::DataNetwork* dataNetwork() override { return &network; }

    // Waits (bounded) until the VoIP start's applyHardwareOnStart ran on the engine thread.
    void waitForVoipStart()
    {
        ASSERT_EQ(calls.hardwareApplied.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    }

    Journal& j;
    CountingQueue::Ptr queue;
    RecRotation* rotation = nullptr;
    RecVoip voip{j};
    RecCalls calls{j};
    RecNetwork network{j};
    bool withVoip = true;
    bool realReporter = false;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKE::Application::resetRunningForTests();
        LogCapture::get().clear();
        saved = TKE::Settings::current();
        TKE::Settings& s = TKE::Settings::current();
        s.webHost = "api.test";
        s.trackerURL = "https://tracker.test";
        s.trackerUser = "tk";
        s.trackerKey = "k3yk3yk3y0";
    }
    void TearDown() override
    {
        TKE::Settings::current() = saved;
        TKE::Application::resetRunningForTests();
    }

    TKE::Settings saved;
    TempDir dir;
    Journal journal;
};

TEST_F(ApplicationTest, StartsAndStopsServicesInOrder)
{
    {
        RecApp app(dir.path, journal);
        EXPECT_EQ(TKE::Application::instance(), &app);
        app.start();
        app.waitForVoipStart();
        EXPECT_TRUE(app.firstStart);
        EXPECT_TRUE(TKE::Application::isRunning());

        // Without VoIP's own steps, which run on the engine thread meanwhile.
        auto started = app.j.events();
        started.erase(std::remove_if(started.begin(), started.end(),
                                     [](const std::string& e) {
                                         return e.rfind("voip.", 0) == 0 || e.rfind("media.refresh", 0) == 0 ||
                                                e.rfind("media.apply", 0) == 0 || e.rfind("calls.", 0) == 0;
                                     }),
                      started.end());
        const std::vector<std::string> expectedStart = {
            "config.create",
            "config.load",
            "queue.create",
            "media.create",
            "display.create",
            "capture40.create",
            "capture40.start",
            "engine ready",
            "update.create",
            "rotation.create",
            "rotation.init 600000",
            "rotation.start",
            "tracker.create",
            "tracker.configure https://api.test/api/v4/track_events 7200 desktop",
            "tracker.start",
            "reporter.create",
            "reporter.configure https://tracker.test tk k3yk3yk3y0 []",
            "reporter.start",
            "config.write",
        };
        EXPECT_EQ(started, expectedStart);

        const std::vector<std::string> expectedVoip = {"voip.codec 2", "voip.start engine on engine /opt/tallik/data/assets",
                                                       "voip.folders krisp sounds"};
        EXPECT_EQ(app.j.with("voip."), expectedVoip);
        EXPECT_EQ(app.j.with("media.r"), std::vector<std::string>{"media.refresh"});
        EXPECT_EQ(app.j.with("media.apply"), std::vector<std::string>{"media.apply  nr"});
        EXPECT_EQ(app.j.with("calls."), (std::vector<std::string>{"calls.sync", "calls.state"}));
        // The start runs under its own name; the engine's steps after it under the engine's.
        EXPECT_EQ(app.voip.startThread, "VOPSTART");
        EXPECT_EQ(app.calls.syncThread, "ENGINE");

        const std::vector<std::string> expectedRules = {
            dir.path + "|tallik-app.log|604800|104857600|hf", dir.path + "/tmp||86400|0|--",
            dir.path + "/tmp/attachments||2592000|0|--",      dir.path + "/tmp/vm||5184000|0|--",
            dir.path + "/tmp/avatars||1209600|0|--",
        };
        ASSERT_NE(app.rotation, nullptr);
        EXPECT_EQ(app.rotation->rules, expectedRules);

        size_t mark = app.j.events().size();
        app.stop();
        EXPECT_FALSE(TKE::Application::isRunning());
        auto all = app.j.events();
        std::vector<std::string> stopped(all.begin() + static_cast<long>(mark), all.end());
        stopped.erase(std::remove(stopped.begin(), stopped.end(), "config.write"), stopped.end());
        const std::vector<std::string> expectedStop = {
            "reporter.stop",         "tracker.stop",   "rotation.stop",   "update.stop",       "voip.stop on engine",
            "dp.clear engine ended", "media.destroy",  "capture40.stop",  "capture40.destroy", "display.destroy",
            "rotation.destroy",      "update.destroy", "tracker.destroy", "reporter.destroy",
        };
        EXPECT_EQ(stopped, expectedStop);
        EXPECT_EQ(TKE::EngineThread::instance(), nullptr);
        EXPECT_TRUE(LogCapture::get().has(Log::EVT, "Tallik application stopped"));
    }
    EXPECT_EQ(TKE::Application::instance(), nullptr);
    EXPECT_EQ(TKE::Application::mainQueue(), nullptr);
}

TEST_F(ApplicationTest, FirstStartWritesTheFileWithADeviceId)
{
    std::string deviceId;
    {
        RecApp app(dir.path, journal);
        app.withVoip = false;
        app.start();
        EXPECT_TRUE(app.firstStart);
        app.stop();
        TKE::FileAppConfig check(dir.path);
        ASSERT_TRUE(check.fileExists());
        check.load();
        TKE::IdentitySection id;
        check.loadSection(id);
        deviceId = id.device_id;
        EXPECT_EQ(deviceId.size(), 36u);
    }
    TKE::Application::resetRunningForTests();
    RecApp app(dir.path, journal);
    app.withVoip = false;
    app.start();
    EXPECT_FALSE(app.firstStart);
    TKE::IdentitySection id;
    app.config()->loadSection(id);
    EXPECT_EQ(id.device_id, deviceId);
    app.stop();
}

// Any of URL, user and key missing, or a plain-text URL: one "not configured" answer at once.
TEST_F(ApplicationTest, ReporterWithoutTrackerSettingsAnswersNotConfigured)
{
    const std::vector<std::function<void(TKE::Settings&)>> cases = {
        [](TKE::Settings& s) { s.trackerKey.clear(); },
        [](TKE::Settings& s) { s.trackerUser.clear(); },
        [](TKE::Settings& s) { s.trackerURL.clear(); },
        [](TKE::Settings& s) { s.trackerURL = "http://tracker.test"; },
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        TKE::Settings::current() = saved;
        TKE::Settings& s = TKE::Settings::current();
        s.trackerURL = "https://tracker.test";
        s.trackerUser = "tk";
        s.trackerKey = "k3yk3yk3y0";
        cases[i](s);
        TKE::Application::resetRunningForTests();
        Journal j;
        RecApp app(dir.path, j);
        app.withVoip = false;
        app.realReporter = true;
        app.start();
        app.reportProblem("me", "it broke", "", true);
        app.stop();
        EXPECT_EQ(app.j.with("result "), std::vector<std::string>{"result Problem reporting is not configured"});
    }
}

TEST_F(ApplicationTest, StopSkipsVoipThatNeverStarted)
{
    RecApp app(dir.path, journal);
    app.voip.startSucceeds = false;
    app.start();
    app.waitForVoipStart();
    app.stop();
    EXPECT_TRUE(app.j.with("voip.stop").empty());
    EXPECT_FALSE(LogCapture::get().has(Log::DBG, "Stop VOIP service ...."));
    EXPECT_TRUE(LogCapture::get().has(Log::DBG, "Stop main engine thread ..."));
}

// A session whose UC client can be switched on and off.
class FakeSession : public TKE::UI::UserSessionBase {
public:
    bool hasClient() const override { return client; }
    void openChatByUCID(const ZAZ::UserChatID& ucid) override { opened.push_back(ucid.toString()); }
    void openChat(const ZAZ::UserChatID& chat, bool onDemand) override
    {
        opened.push_back(chat.toString() + (onDemand ? " on demand" : ""));
    }
    std::string ownDisplayName() const override { return "Ann Lee"; }
    std::string ownEmail() const override { return "ann@example.test"; }
    bool client = true;
    std::vector<std::string> opened;
};

class NoteTask : public TKE::UI::UserSessionTask {
public:
    NoteTask(std::vector<std::string>& out, std::string name, std::shared_ptr<int> alive)
        : m_out(out), m_name(std::move(name)), m_alive(std::move(alive))
    {}
    void run() override { m_out.push_back(m_name); }

private:
    std::vector<std::string>& m_out;
    std::string m_name;
    std::shared_ptr<int> m_alive;
};

TEST_F(ApplicationTest, SessionTasksWaitForTheFirstSession)
{
    RecApp app(dir.path, journal);
    app.withVoip = false;
    app.start();
    std::vector<std::string> ran;
    auto alive = std::make_shared<int>(0);
    app.runUserSessionTask(std::make_unique<NoteTask>(ran, "a", alive));
    app.runUserSessionTask(std::make_unique<NoteTask>(ran, "b", alive));
    EXPECT_EQ(app.pendingSessionTaskCount(), 2u);
    app.queue->runAll();
    EXPECT_TRUE(ran.empty());

    auto session = makeRef<FakeSession>();
    app.setUserSession(session);
    EXPECT_EQ(app.pendingSessionTaskCount(), 0u);
    app.queue->runAll();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(alive.use_count(), 1) << "tasks are destroyed after they ran";

    // The same session again: nothing released, nothing rerun.
    int refs = session->refCount();
    app.setUserSession(session);
    EXPECT_EQ(session->refCount(), refs);

    // A task for a session without its client is destroyed without running.
    session->client = false;
    app.runUserSessionTask(std::make_unique<NoteTask>(ran, "c", alive));
    app.queue->runAll();
    EXPECT_EQ(ran.size(), 2u);
    EXPECT_EQ(alive.use_count(), 1);

    auto other = makeRef<FakeSession>();
    app.unsetUserSession(other.get());
    EXPECT_EQ(app.currentSession(), session);
    char expected[128];
    std::snprintf(expected, sizeof(expected), "TKE:: ignore closed user session %p, current is %p",
                  static_cast<void*>(other.get()), static_cast<void*>(session.get()));
    EXPECT_TRUE(LogCapture::get().has(Log::WRN, expected));
    app.unsetUserSession(session.get());
    EXPECT_EQ(app.currentSession(), nullptr);
    EXPECT_EQ(session->refCount(), 1);
    app.stop();
}

TEST_F(ApplicationTest, OpenChatByIdChecksTheIdAndTheRunningFlag)
{
    RecApp app(dir.path, journal);
    app.withVoip = false;
    app.start();
    auto session = makeRef<FakeSession>();
    app.setUserSession(session);
    const std::string good(48, 'a');
    struct Case {
        std::string id;
        bool opened;
    };
    const Case cases[] = {
        {good, true},
        {"0123456789abcdef0123456789ABCDEF0123456789abcdef", true},
        {std::string(47, 'a'), false},
        {std::string(47, 'a') + "g", false},
        {"../../etc/passwd", false},
    };
    for (const Case& c : cases) {
        session->opened.clear();
        app.openChatById(c.id);
        ASSERT_TRUE(TestUtil::drain(*TKE::EngineThread::instance()));
        app.queue->runAll();
        EXPECT_EQ(session->opened.size(), c.opened ? 1u : 0u) << c.id;
        if (c.opened && !session->opened.empty()) {
            // The session gets the identifier the text spells, byte for byte.
            std::string upper = c.id;
            for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            EXPECT_EQ(session->opened[0], upper);
        }
    }
    TKE::Application::setRunningForTests(false);
    session->opened.clear();
    app.openChatById(good);
    ASSERT_TRUE(TestUtil::drain(*TKE::EngineThread::instance()));
    app.queue->runAll();
    EXPECT_TRUE(session->opened.empty());
    app.unsetUserSession(session.get());
    app.stop();
}

// A call's chat opens for the call's persona; a group chat (first word from 0x1000000000000000) is
// made on demand. Nothing opens once the session's client is gone or the application stopped.
TEST_F(ApplicationTest, OpenCallChatOpensThePersonasChatAGroupOnDemand)
{
    RecApp app(dir.path, journal);
    app.withVoip = false;
    app.start();
    auto session = makeRef<FakeSession>();
    app.setUserSession(session);
    auto open = [&](const ZAZ::ChatID& chat, uint64_t persona) {
        session->opened.clear();
        app.openCallChat(chat, persona);
        EXPECT_TRUE(TestUtil::drain(*TKE::EngineThread::instance()));
        app.queue->runAll();
        return session->opened;
    };
    const struct {
        ZAZ::ChatID chat;
        bool onDemand;
    } cases[] = {
        {ZAZ::ChatID(7, 100), false},
        {ZAZ::ChatID(0x0FFFFFFFFFFFFFFFull, 100), false},
        {ZAZ::ChatID(0x1000000000000000ull, 5), true},
        {ZAZ::ChatID(0x3000000000000001ull, 5), true},
    };
    for (const auto& c : cases) {
        const std::string expected = ZAZ::UserChatID(c.chat, 100).toString() + (c.onDemand ? " on demand" : "");
        EXPECT_EQ(open(c.chat, 100), std::vector<std::string>{expected});
    }
    session->client = false;
    EXPECT_TRUE(open(ZAZ::ChatID(7, 100), 100).empty()) << "the session's client is gone";
    session->client = true;
    TKE::Application::setRunningForTests(false);
    EXPECT_TRUE(open(ZAZ::ChatID(7, 100), 100).empty()) << "the application stopped";
    app.unsetUserSession(session.get());
    app.stop();
}

TEST_F(ApplicationTest, ReportProblemFillsTheContact)
{
    RecApp app(dir.path, journal);
    app.withVoip = false;
    app.start();
    app.reportProblem("", "no session", "", false);
    auto session = makeRef<FakeSession>();
    app.setUserSession(session);
    app.reportProblem("", "with session", dir.path + "/shot.png", true);
    app.reportProblem("given@x.test", "given", "", false);
    const std::vector<std::string> expected = {
        "reporter.report [] no session",           "reporter.logs " + dir.path,
        "reporter.file " + dir.path + "/shot.png", "reporter.report [Ann Lee ann@example.test] with session",
        "reporter.report [given@x.test] given",
    };
    auto got = app.j.with("reporter.");
    got.erase(got.begin(), got.begin() + 3); // create, configure, start
    EXPECT_EQ(got, expected);
    app.unsetUserSession(session.get());
    app.stop();
}

TEST_F(ApplicationTest, BridgeRegistersOnlyWhileRunning)
{
    RecApp app(dir.path, journal);
    app.withVoip = false;
    app.start();
    auto engine = TKE::EngineThread::instance();
    auto bridgeQueue = makeRef<CountingQueue>();
    auto bridge = makeRef<TKE::UI::AppCfgBridge>();
    bridge->attach(bridgeQueue);
    ASSERT_TRUE(TestUtil::drain(*engine));
    EXPECT_EQ(app.config()->listenerCount(), 1u);

    TKE::IdentitySection& id = bridge->currentIdentity();
    EXPECT_EQ(id.device_id.size(), 36u);
    TKE::IdentitySection changed;
    changed.copyFrom(id);
    changed.subscription_id = "5551";
    app.config()->saveSection(changed, 0);
    ASSERT_TRUE(TestUtil::drain(*engine));
    ASSERT_TRUE(bridgeQueue->waitWakes(1));
    bridgeQueue->runAll();
    EXPECT_FALSE(bridge->identity.isLoaded());
    EXPECT_EQ(bridge->currentIdentity().subscription_id, "5551");

    bridge->detach();
    ASSERT_TRUE(TestUtil::drain(*engine));
    EXPECT_EQ(app.config()->listenerCount(), 0u);

    TKE::Application::setRunningForTests(false);
    auto late = makeRef<TKE::UI::AppCfgBridge>();
    late->attach(bridgeQueue);
    ASSERT_TRUE(TestUtil::drain(*engine));
    EXPECT_EQ(app.config()->listenerCount(), 0u);
    app.stop();
}

TEST_F(ApplicationTest, PlainOperations)
{
    RecApp app(dir.path, journal);
    TKE::Application::osVersion() = Utils::Version(10, 0, 19045);
    EXPECT_EQ(app.userAgent(), "Tallik 6.2.17 on win-10.0.19045");
    EXPECT_EQ(app.logFilePath(), dir.path + "/tallik-app.log");
    EXPECT_EQ(app.deviceName(), "desktop");
    EXPECT_EQ(app.downloadDir(), ".");
    EXPECT_NE(dynamic_cast<TKE::Conf::MediaSettings*>(app.TKE::Application::createMediaSettings().get()), nullptr);
    std::string errorText;
    app.startUpdate(dir.path + "/downloaded/setup", errorText);
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "TKE::Application::startUpdate not implemented"));
    EXPECT_EQ(errorText, "");

    struct Case {
        std::string utf8;
        std::wstring wide;
    };
    const Case cases[] = {
        {"", L""},
        {"abc", L"abc"},
        {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", L"\u00e9\u20ac\U0001F600"},
        {"a\xff"
         "b",
         L"a\uFFFDb"},
        {"\xe2\x82", L"\uFFFD\uFFFD"},
        {"\xc0\xaf", L"\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(app.toWide(c.utf8), c.wide) << c.utf8;

    app.raiseError("download failed", "disk full");
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "::AppError(1, -1, download failed, disk full)"));
    EXPECT_TRUE(LogCapture::get().has(Log::MA1, "::~AppError()"));
}

} // namespace

namespace {

// The calls are hung up on the engine thread while it runs; the wait ends with them.
TEST_F(ApplicationTest, EndCallsHangsUpOnTheEngineThread)
{
    RecApp app(dir.path, journal);
    app.start();
    app.waitForVoipStart();
    app.endCalls();
    EXPECT_EQ(app.j.with("calls.hangUp"), std::vector<std::string>{"calls.hangUp on engine"});
    EXPECT_FALSE(LogCapture::get().has(Log::WRN, "Calls not ended by the service"));
    app.stop();
}

// A service that never ends the calls does not hold the stop past its deadline.
TEST_F(ApplicationTest, EndCallsWaitsNoLongerThanTheStopDeadline)
{
    RecApp app(dir.path, journal);
    app.calls.holdEnded = true;
    app.start();
    app.waitForVoipStart();
    Utils::StopDeadline::instance().start(0);
    app.endCalls();
    Utils::StopDeadline::instance().reset();
    EXPECT_TRUE(LogCapture::get().has(Log::WRN, "Calls not ended by the service within 0 ms"));
    app.stop();
    EXPECT_EQ(app.j.with("calls.hangUp"), std::vector<std::string>{"calls.hangUp on engine"});
}

TEST_F(ApplicationTest, DestroyWithoutStopEndsTheThreads)
{
    auto app = std::make_unique<RecApp>(dir.path, journal);
    app->start();
    app->waitForVoipStart();
    ASSERT_NE(TKE::EngineThread::instance(), nullptr);
    app.reset();
    EXPECT_EQ(TKE::EngineThread::instance(), nullptr);
    EXPECT_EQ(TKE::Application::instance(), nullptr);
}

TEST_F(ApplicationTest, DataDirectoryIsPrivateWithItsFolders)
{
    RecApp app(dir.path, journal);
    std::string data = dir.path + "/nested/.tk";
    std::filesystem::create_directories(dir.path + "/nested");
    ASSERT_TRUE(app.setupDataDir(data));
    EXPECT_EQ(app.appDir, data);
    EXPECT_EQ(app.logDir, data);
    for (const char* sub : {"", "/tmp", "/var"}) {
        auto st = std::filesystem::status(data + sub);
        EXPECT_TRUE(std::filesystem::is_directory(st)) << sub;
        EXPECT_EQ(st.permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all) << sub;
    }
    EXPECT_FALSE(app.setupDataDir(dir.path + "/missing/parent/.tk"));
    EXPECT_EQ(app.appDir, data) << "a failed setup changes nothing";

    TKE::Settings s;
    s.webHost = "svc.example.test";
    EXPECT_EQ(s.webOrigin(), "https://svc.example.test");
    EXPECT_EQ(s.apiBaseURL(), "https://svc.example.test/api/v4/");
    EXPECT_EQ(TKE::Application::defaultDataDir().substr(TKE::Application::defaultDataDir().size() - 4), "/.tk");
}

} // namespace

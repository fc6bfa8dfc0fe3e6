#pragma once
// The interface's client against the local service: the application stand-in with the test
// thread as its main thread, window 1 on the engine's main UI queue drained by its own UI thread,
// the service's chat module, and a client made and driven only through the exports. Every link
// callback records what it saw and the thread it ran on. Nothing sleeps: waits are bounded.
#include "TKD/DLTasks.h"
#include "TKE/Application.h"
#include "TestSupport/DevChat.h"
#include "UxTestSupport/UxTestApp.h"
#include "ZAZ/UxClient.h"
#include "tkd_api.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace UxClientTest {

using namespace UxTest;

// One callback as it arrived.
struct Seen {
    std::string what;
    std::thread::id thread;
    void* object = nullptr;
    uint64_t value = 0;
    uint32_t flags = 0;
    int32_t context = 0;
};

// What the callbacks saw, in order; any thread.
class Recorder {
public:
    static Recorder& get()
    {
        static Recorder r;
        return r;
    }
    void add(Seen s)
    {
        s.thread = std::this_thread::get_id();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seen.push_back(std::move(s));
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seen.clear();
    }
    std::vector<Seen> all() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }
    size_t count(const std::string& what) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (const Seen& s : m_seen) n += s.what == what ? 1 : 0;
        return n;
    }
    // The names in order, those starting with prefix only.
    std::vector<std::string> names(const std::string& prefix = "") const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> out;
        for (const Seen& s : m_seen)
            if (s.what.compare(0, prefix.size(), prefix) == 0) out.push_back(s.what);
        return out;
    }
    // How many callbacks ran on another thread than ui.
    size_t offThread(std::thread::id ui) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (const Seen& s : m_seen) n += s.thread == ui ? 0 : 1;
        return n;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Seen> m_seen;
};

inline void record(const std::string& what, void* object = nullptr, uint64_t value = 0, uint32_t flags = 0,
                   int32_t context = 0)
{
    Recorder::get().add(Seen{what, {}, object, value, flags, context});
}

// The client link's callbacks.
inline tkd_zaz_ClientLink clientLink(int64_t context = 7)
{
    tkd_zaz_ClientLink link{};
    link.context = context;
    link.callbacks.onStateChanged = [](int32_t, int32_t state) { record("state", nullptr, uint64_t(state)); };
    link.callbacks.onClientReady = [](int32_t ctx) { record("ready", nullptr, uint64_t(ctx), 0, ctx); };
    link.callbacks.onPersonaAdded = [](int32_t, uint64_t id) { record("personaAdded", nullptr, id); };
    link.callbacks.onPersonaRemoved = [](int32_t, uint64_t id) { record("personaRemoved", nullptr, id); };
    link.callbacks.onUploadProgress = [](int32_t, tkd_zaz_msg* m, uint32_t status, uint64_t v) {
        record("upload", m, v, status);
    };
    link.callbacks.onDownloadProgress = [](int32_t, tkd_zaz_msg* m, uint32_t status, uint64_t v) {
        record("download", m, v, status);
    };
    link.callbacks.onWalletChanged = [](int32_t) { record("wallet"); };
    return link;
}

// Window 1's request callback.
inline tkd_wnd_Link windowLink()
{
    tkd_wnd_Link link{};
    link.onRequest = [](uint32_t code, uint32_t, uint32_t sender, const char*, int32_t) {
        record("request " + std::to_string(code), nullptr, sender);
    };
    return link;
}

// A native string with text; freed at the end of its scope.
struct NativeText {
    explicit NativeText(const std::string& text) : s(tkd_createStdString(0))
    {
        char* p = tkd_stdStringSetSize(s.handle, static_cast<int32_t>(text.size()));
        std::copy(text.begin(), text.end(), p);
    }
    ~NativeText() { tkd_destroyStdString(s.handle); }
    NativeText(const NativeText&) = delete;
    NativeText& operator=(const NativeText&) = delete;
    tkd_string* handle() const { return s.handle; }
    tkd_stdString s;
};

inline std::string text(tkd_EString v)
{
    return v.ptr ? std::string(v.ptr, static_cast<size_t>(v.len)) : std::string();
}

// The drag-out service of the platform, recorded.
class RecordingDragOut : public ZAZ::UxClient::DragOut {
public:
    void startDragAttachment(const std::string& path, const std::string& name, uint64_t messageId,
                             int32_t index) override
    {
        record("drag " + name, nullptr, messageId, static_cast<uint32_t>(index));
        lastPath = path;
    }
    std::string lastPath;
};

class UxClientWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKE::Application::resetRunningForTests();
        LogCapture::get().clear();
        Recorder::get().clear();
        ASSERT_FALSE(dir.path.empty());
        ASSERT_TRUE(TestSupport::startQuietChat(server, chat, dir.path + "/service"));
        url = "wss://127.0.0.1:" + std::to_string(server->port()) + chat->settings().path;
        for (const auto& d : chat->demoUsers()) {
            if (d.login == "alice") alice = d;
            if (d.login == "bob") bob = d;
        }
        ASSERT_NE(alice.id, 0u);
        channel = makeRef<TestChannel>();
        channel->setEngine(this);
        app = std::make_unique<TestApp>(channel);
        ASSERT_TRUE(app->setupDataDir(dir.path + "/app"));
        app->start();
        app->runMain();
        main = mainWindow();
        ASSERT_EQ(main->id(), 1u) << "the client's requests go to window 1";
        main->setQueue(TKE::UIQueue::Ptr(TKE::Application::mainQueue()));
        ui = std::make_unique<UiThread>(main.get(), channel);
        ZAZ::UxClient::setDragOut(&dragOut);
    }
    void TearDown() override
    {
        destroyClient();
        ZAZ::UxClient::setDragOut(nullptr);
        ui.reset();
        main->resetLink();
        main->setQueue(nullptr);
        app->stop();
        app->runMain();
        app.reset();
        server->stop();
        chat.reset();
        server.reset();
        TKE::Application::resetRunningForTests();
    }

    // Window 1, registered once per process (window ids are never reused).
    static TestWindow::Ptr mainWindow()
    {
        static TestWindow::Ptr w = [] {
            auto made = makeRef<TestWindow>();
            made->init();
            return made;
        }();
        return w;
    }
    // Window 2, registered once per process after window 1.
    static TestWindow::Ptr conferenceWindow()
    {
        mainWindow();
        static TestWindow::Ptr w = [] {
            auto made = makeRef<TestWindow>();
            made->init();
            return made;
        }();
        return w;
    }
    // Runs fn on window 1's UI thread and waits for it, running the main thread meanwhile.
    void onUi(const std::function<void()>& fn)
    {
        auto done = std::make_shared<std::promise<void>>();
        auto future = done->get_future();
        TKE::Application::mainQueue()->post([fn, done] {
            fn();
            done->set_value();
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the UI task ran";
            if (app->runMain() == 0) std::this_thread::yield();
        }
    }
    // Runs the main thread until pred (checked on the UI thread) holds; bounded.
    bool until(const std::function<bool()>& pred)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            bool done = false;
            onUi([&] { done = pred(); });
            if (done) return true;
            app->runMain();
            std::this_thread::yield();
        }
        return false;
    }
    // Settles the main thread and the UI queue: what is queued now has run.
    void settle()
    {
        onUi([] {});
        app->runMain();
    }

    // A client made by the export with the recording link of that context, not connected.
    tkd_zaz_cli* makeClient(int64_t context)
    {
        tkd_zaz_cli* made = nullptr;
        onUi([&] {
            tkd_zaz_ClientLink link = clientLink(context);
            made = tkd_zaz_cli_create(&link, nullptr);
        });
        EXPECT_NE(made, nullptr);
        return made;
    }
    void createClient() { client = makeClient(7); }
    // Connects the client (the world's one by default) as user through a connect info of the exports.
    void connectAs(const DevService::Chat::Module::Demo& user, tkd_zaz_cli* target = nullptr)
    {
        if (!target) target = client;
        onUi([&] {
            auto* info = tkd_zaz_cci_create();
            NativeText u(url), l(user.login), t(user.token);
            tkd_zaz_cci_swapURL(info, u.handle());
            tkd_zaz_cci_swapLogin(info, l.handle());
            tkd_zaz_cci_swapToken(info, t.handle());
            tkd_zaz_cli_connect(target, info);
            tkd_zaz_cci_destroy(info);
        });
    }
    void startReadyClient(const DevService::Chat::Module::Demo& user)
    {
        createClient();
        connectAs(user);
        ASSERT_TRUE(until([] { return Recorder::get().count("ready") > 0; })) << "the client became ready";
    }
    void destroyClient()
    {
        if (!client) return;
        onUi([&] { tkd_zaz_cli_destroy(client); });
        client = nullptr;
        settle();
    }
    ZAZ::UxClient& ux() { return *TKD::objectOrNull<ZAZ::UxClient>(client); }

    TempDir dir;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::Chat::Module> chat;
    DevService::Chat::Module::Demo alice, bob;
    std::string url;
    TestChannel::Ptr channel;
    std::unique_ptr<TestApp> app;
    TestWindow::Ptr main;
    std::unique_ptr<UiThread> ui;
    RecordingDragOut dragOut;
    tkd_zaz_cli* client = nullptr;
};

} // namespace UxClientTest

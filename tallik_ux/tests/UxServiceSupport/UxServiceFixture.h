#pragma once
// The C interface against the local service: the service (chat server and web API over TLS, one
// account store) in a fresh folder, the interface application started on it with a real engine
// thread, its platform thread, and window 1 whose UI thread drains the main queue through the
// exports. Exports run on that UI thread (onUi); callbacks write to a journal that the test
// thread waits on, each line checked for the thread it ran on. Nothing sleeps: waits are bounded.
#include "UxTestSupport/UxTestApp.h"

#include "DevService/Chat/Module.h"
#include "DevService/Server.h"
#include "DevService/WebApi/Module.h"
#include "TKE/IdentitySection.h"
#include "TKE/REST/Request.h"
#include "TKE/UpdateService.h"
#include "TestSupport/DevChat.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace UxService {

using namespace std::chrono_literals;

// What the callbacks saw, in order; the test thread waits on it.
class Journal {
public:
    static Journal& get()
    {
        static Journal journal;
        return journal;
    }
    // Adds a line; offThread counts lines written off the expected UI thread.
    void add(std::string line)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (std::this_thread::get_id() != m_uiThread) ++m_offThread;
            m_lines.push_back(std::move(line));
        }
        m_cv.notify_all();
    }
    void setUiThread(std::thread::id id)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_uiThread = id;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.clear();
        m_offThread = 0;
    }
    std::vector<std::string> lines() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }
    size_t count(const std::string& line) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<size_t>(std::count(m_lines.begin(), m_lines.end(), line));
    }
    bool has(const std::string& line) const { return count(line) > 0; }
    size_t startingWith(const std::string& prefix) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<size_t>(std::count_if(m_lines.begin(), m_lines.end(),
                                                 [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
    int offThread() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_offThread;
    }
    // Waits (bounded) until pred holds; pred may read the journal. Wakes on every line, and
    // every 20 ms for what other threads change.
    bool waitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit = 20s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!pred()) {
            if (std::chrono::steady_clock::now() >= deadline) return pred();
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cv.wait_for(lock, 20ms);
        }
        return true;
    }
    bool waitLine(const std::string& line, std::chrono::milliseconds limit = 20s)
    {
        return waitFor([&] { return has(line); }, limit);
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<std::string> m_lines;
    std::thread::id m_uiThread;
    int m_offThread = 0;
};

// The platform thread of the application: runs what is posted to the main thread, in order.
class MainThread {
public:
    MainThread()
    {
        m_thread = std::thread([this] { run(); });
    }
    ~MainThread() { stop(); }
    void post(TKE::UIQueue::Task task)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tasks.push_back(std::move(task));
        }
        m_cv.notify_all();
    }
    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
        }
        m_cv.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_cv.wait(lock, [&] { return m_quit || !m_tasks.empty(); });
            if (m_tasks.empty()) return;
            TKE::UIQueue::Task task = std::move(m_tasks.front());
            m_tasks.pop_front();
            lock.unlock();
            task();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<TKE::UIQueue::Task> m_tasks;
    bool m_quit = false;
    std::thread m_thread;
};

class ServiceApp : public UxTest::TestApp {
public:
    explicit ServiceApp(TKD::UxChannel::Ptr channel) : TestApp(std::move(channel)) {}
    void postToMain(TKE::UIQueue::Task task) override { main.post(std::move(task)); }
    std::string deviceName() override { return "ux-desk"; }

    MainThread main;
    // Set before start: the update service runs with these options.
    std::optional<TKE::UpdateService::Options> updates;

protected:
    std::unique_ptr<TKE::Hooks::Service> createUpdateService() override
    {
        if (!updates) return nullptr;
        return std::make_unique<TKE::UpdateService>(*updates);
    }
};

// Window 1 lives for the whole test program (window ids are never reused).
inline UxTest::TestWindow* mainWindow()
{
    static UxTest::TestWindow::Ptr window = [] {
        auto w = makeRef<UxTest::TestWindow>();
        w->init();
        return w;
    }();
    return window.get();
}

class Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKE::Application::resetRunningForTests();
        Journal::get().clear();
        UxTest::LogCapture::get().clear();
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(TestSupport::startQuietChat(server, chat, dir + "/service", &api));
        talkURL = "wss://127.0.0.1:" + std::to_string(server->port()) + chat->settings().path;
        savedEnv = TKE::REST::Environment::get();
        auto& env = TKE::REST::Environment::get();
        env = TKE::REST::Environment();
        env.apiBaseURL = server->baseUrl() + "/api/v4/";
        env.clientId = api->settings().clientId;
        env.clientSecret = api->settings().clientSecret;
        env.retryDelayMs = 10;

        channel = makeRef<UxTest::TestChannel>();
        app = std::make_unique<ServiceApp>(channel);
        ASSERT_TRUE(app->setupDataDir(dir + "/app"));
        beforeStart();
        app->start();
        channel->setEngine(app.get());
        window = mainWindow();
        ASSERT_EQ(window->id(), 1u);
        window->setQueue(TKE::UIQueue::Ptr(TKE::Application::mainQueue()));
        ui = std::make_unique<UxTest::UiThread>(window, channel);
        Journal::get().setUiThread(ui->id());
    }

    void TearDown() override
    {
        onUi([] { tkd_wnd_resetLink(1); });
        // Bearer requests still held for a token end here, not with the process.
        TKE::REST::Request::postFailHeld("test ended");
        ui.reset();
        app->stop();
        app->main.stop();
        window->setQueue(nullptr);
        app.reset();
        TKE::REST::Environment::get() = savedEnv;
        server->stop();
        chat.reset();
        api.reset();
        server.reset();
        TKE::Application::resetRunningForTests();
    }

    // Fills the application's options before it starts.
    virtual void beforeStart() {}

    // Runs fn on window 1's UI thread and waits for it (bounded).
    void onUi(std::function<void()> fn)
    {
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> f = done->get_future();
        window->queue()->post([fn = std::move(fn), done] {
            fn();
            done->set_value();
        });
        ASSERT_EQ(f.wait_for(20s), std::future_status::ready) << "the UI thread ran the step";
    }
    template <class T>
    T onUiValue(std::function<T()> fn)
    {
        T value{};
        onUi([&] { value = fn(); });
        return value;
    }

    // The demo account's identity in the configuration, as after a sign-in on this device.
    void storeIdentity(const std::string& deviceId = "ux-desk-1")
    {
        tokens = api->issueTokens(api->demoSubscriptionId(), deviceId);
        TKE::IdentitySection id;
        app->config()->reloadSection(id);
        id.subscription_id = std::to_string(api->demoSubscriptionId());
        id.access_token = tokens.accessToken;
        id.refresh_token = tokens.refreshToken;
        id.expires_at = 4000000000u;
        id.device_id = deviceId;
        app->config()->saveSection(id, 0);
        TKE::REST::Request::postRestartWaiting();
    }

    bool waitFor(const std::function<bool()>& pred) { return Journal::get().waitFor(pred); }
    bool waitLine(const std::string& line) { return Journal::get().waitLine(line); }

    TestSupport::TempDir tmp{"tk-uxsvc"};
    std::string dir = tmp.path;
    std::string talkURL;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::Chat::Module> chat;
    std::shared_ptr<DevService::WebApi::Module> api;
    DevService::WebApi::Module::Tokens tokens;
    TKE::REST::Environment savedEnv;
    UxTest::TestChannel::Ptr channel;
    std::unique_ptr<ServiceApp> app;
    UxTest::TestWindow* window = nullptr;
    std::unique_ptr<UxTest::UiThread> ui;
};

// A native string holding text, freed with the object.
struct Str {
    explicit Str(const std::string& text = std::string()) : s(tkd_createStdString(0))
    {
        char* p = tkd_stdStringSetSize(s.handle, static_cast<int32_t>(text.size()));
        std::copy(text.begin(), text.end(), p);
    }
    ~Str() { tkd_destroyStdString(s.handle); }
    Str(const Str&) = delete;
    Str& operator=(const Str&) = delete;
    tkd_string* h() const { return s.handle; }
    std::string text() const
    {
        tkd_EString v = tkd_stdStringVal(s.handle);
        return std::string(v.ptr, static_cast<size_t>(v.len));
    }
    tkd_stdString s;
};

inline std::string str(tkd_EString v)
{
    return v.ptr ? std::string(v.ptr, static_cast<size_t>(v.len)) : std::string();
}

} // namespace UxService

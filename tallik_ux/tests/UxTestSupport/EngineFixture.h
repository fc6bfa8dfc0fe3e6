#pragma once
// A started test application (its engine thread runs), windows each drained by their own UI thread,
// a virtual clock for the delays of engine-side objects, and the scripted content host of the local
// service over TLS. Waits are bounded loops that run the main thread's tasks; nothing sleeps.
#include "DevService/Content/Host.h"
#include "TKD/Handle.h"
#include "DevService/Server.h"
#include "SSL/SSLEngine.h"
#include "TKE/EngineThread.h"
#include "UxTestSupport/NativeText.h"
#include "UxTestSupport/UxTestApp.h"
#include "ZAZ/UI/Session/LoopClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <map>
#include <memory>

namespace UxTest {

// A clock that moves only when told; its due steps run on the loop thread.
class ManualClock : public ZAZ::UI::LoopClock {
public:
    class ManualWait : public Wait {
    public:
        void cancel() override { step = nullptr; }
        std::function<void()> step;
    };

    explicit ManualClock(ASIO::EventLoop& loop) : LoopClock(loop) {}

    uint64_t nowMs() override { return m_now; }
    uint32_t wallSeconds() override { return static_cast<uint32_t>(m_now / 1000); }
    Wait::Ptr wait(uint32_t ms, std::function<void()> step) override
    {
        auto w = makeRef<ManualWait>();
        w->step = std::move(step);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_waits.emplace(std::make_pair(m_now + ms, m_seq++), w);
        return w;
    }
    // Waits armed and not yet due, with their delays from now.
    std::vector<uint64_t> pending()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<uint64_t> out;
        for (auto& [at, w] : m_waits)
            if (w->step) out.push_back(at.first - m_now);
        return out;
    }
    // Call on the loop thread: moves time on by ms, running the due steps in order.
    void advanceOnLoop(uint64_t ms)
    {
        const uint64_t target = m_now + ms;
        for (;;) {
            RefObj::Ptr<ManualWait> w;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_waits.empty() || m_waits.begin()->first.first > target) break;
                m_now = m_waits.begin()->first.first;
                w = m_waits.begin()->second;
                m_waits.erase(m_waits.begin());
            }
            if (auto step = std::move(w->step)) step();
        }
        m_now = target;
    }

private:
    std::mutex m_mutex;
    uint64_t m_now = 1000000;
    uint64_t m_seq = 0;
    std::map<std::pair<uint64_t, uint64_t>, RefObj::Ptr<ManualWait>> m_waits;
};

// A window with its queue and the UI thread that drains it.
struct TestUi {
    TestChannel::Ptr channel = makeRef<TestChannel>();
    TestWindow::Ptr window;
    std::unique_ptr<UiThread> thread;
    tkd_queue* queue() const { return tkd_getQueue(TKD::handleOf<tkd_window>(window.get())); }
};

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKE::Application::resetRunningForTests();
        LogCapture::get().clear();
        app = std::make_unique<TestApp>();
        app->appDir = dir.path;
        std::filesystem::create_directories(dir.path + "/tmp");
        app->start();
        app->runMain();
        ASSERT_NE(TKE::EngineThread::instance(), nullptr);
        clock = makeRef<ManualClock>(*TKE::EngineThread::instance());
    }
    void TearDown() override
    {
        for (auto& ui : windows) {
            ui->thread.reset();
            ui->window->destroy();
        }
        windows.clear();
        beforeStop();
        app->stop();
        app->runMain();
        afterStop();
        app.reset();
        if (server) server->stop();
        host.reset();
        server.reset();
        TKE::Application::resetRunningForTests();
    }
    // Hooks of fixtures that own engine-side objects.
    virtual void beforeStop() {}
    virtual void afterStop() {}

    // The local service with its content host; install(host) adds the areas before it starts.
    void startContent(const std::function<void(DevService::Content::Host&)>& install)
    {
        server = std::make_unique<DevService::Server>(DevService::Server::Options{dir.path + "/service"});
        host = DevService::Content::install(*server);
        install(*host);
        server->start();
        ASSERT_TRUE(SSLEngine::instance()->addTrustedCAFile(server->certs().caCertPath()));
    }

    TestUi& addWindow()
    {
        auto ui = std::make_unique<TestUi>();
        ui->channel->setEngine(this);
        ui->window = makeRef<TestWindow>();
        ui->window->init();
        ui->window->setQueue(makeRef<TKD::UxQueue>(ui->channel));
        ui->thread = std::make_unique<UiThread>(ui->window.get(), ui->channel);
        windows.push_back(std::move(ui));
        return *windows.back();
    }

    // Runs the main thread's tasks (the windows' wake-ups) until cond holds; bounded.
    bool until(const std::function<bool()>& cond, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!cond()) {
            if (std::chrono::steady_clock::now() > deadline) return cond();
            if (app->runMain() == 0) std::this_thread::yield();
        }
        return true;
    }
    // Waits (bounded) until cond holds without running the main thread's tasks: the windows'
    // wake-ups stay pending meanwhile.
    bool holdingMainUntil(const std::function<bool()>& cond, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!cond()) {
            if (std::chrono::steady_clock::now() > deadline) return cond();
            std::this_thread::yield();
        }
        return true;
    }

    // Runs fn on the engine thread and answers its result.
    template <class F>
    auto onEngine(F&& fn) -> decltype(fn())
    {
        std::packaged_task<decltype(fn())()> task(std::forward<F>(fn));
        auto result = task.get_future();
        TKE::EngineThread::instance()->post([&task] { task(); });
        return result.get();
    }
    void advance(uint64_t ms)
    {
        onEngine([&] {
            clock->advanceOnLoop(ms);
            return 0;
        });
    }

    TempDir dir;
    std::unique_ptr<TestApp> app;
    RefObj::Ptr<ManualClock> clock;
    std::vector<std::unique_ptr<TestUi>> windows;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::Content::Host> host;
};


} // namespace UxTest

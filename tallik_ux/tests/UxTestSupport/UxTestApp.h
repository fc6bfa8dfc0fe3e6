#pragma once
// Stand-ins of the platform for the C interface's tests: an application whose main thread is the
// test's own (postToMain queues, runMain runs what was posted), a channel that wakes a UI thread,
// a window whose native operations are counted, and a UI thread that drains its window's queue
// through the exports on each wake-up, as the UI module does.
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempDir.h"
#include "TKD/Handle.h"
#include "Log/Handler.h"
#include "Log/Levels.h"
#include "Log/Logger.h"
#include "TKD/UxAppConfig.h"
#include "TKD/UxApplication.h"
#include "TKD/UxChannel.h"
#include "TKD/UxQueue.h"
#include "TKD/UxTexture.h"
#include "TKD/UxVideoViewer.h"
#include "TKD/UxWindow.h"
#include "tkd_api.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace UxTest {

using TestSupport::LogCapture;

// Ends the wait of a UI thread: wakeUp() is what the platform's channel sends.
class TestChannel : public TKD::UxChannel {
public:
    using Ptr = RefObj::Ptr<TestChannel>;
    void wakeUp() override
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++wakes;
        }
        cv.notify_all();
    }
    int wakeCount()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return wakes;
    }
    std::mutex mutex;
    std::condition_variable cv;
    int wakes = 0;
};

class TestTexture : public TKD::UxTexture {
public:
    using Ptr = RefObj::Ptr<TestTexture>;
    std::atomic<int> registers{0};
    std::atomic<int> announces{0};
    std::atomic<int> unregisters{0};
    int64_t nextId = 100;
    std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<bool> offMain{false};

protected:
    int64_t registerTexture() override
    {
        check();
        ++registers;
        return nextId;
    }
    bool markFrameAvailable(int64_t) override
    {
        check();
        ++announces;
        return true;
    }
    void unregisterTexture(int64_t) override
    {
        check();
        ++unregisters;
    }

private:
    void check()
    {
        if (std::this_thread::get_id() != mainThread) offMain = true;
    }
};

class TestWindow : public TKD::UxWindow {
public:
    using Ptr = RefObj::Ptr<TestWindow>;
    void hide() override { ++hides; }
    void show() override { ++shows; }
    void move(int32_t dx, int32_t dy) override
    {
        movedX += dx;
        movedY += dy;
    }
    void main_bringToFront() override { ++fronts; }
    RefObj::Ptr<TKD::UxVideoViewer> createVideoViewer() override
    {
        return makeRef<TKD::UxVideoViewer>(TKD::UxWindow::Ptr(this));
    }
    RefObj::Ptr<TKD::UxTexture> createTexture() override { return makeRef<TestTexture>(); }

    int shows = 0, hides = 0, fronts = 0, movedX = 0, movedY = 0;
};

// The application with the test thread as its main thread; no platform services.
class TestApp : public TKD::UxApplication {
public:
    explicit TestApp(TKD::UxChannel::Ptr channel = nullptr) : UxApplication(std::move(channel)) {}

    void postToMain(TKE::UIQueue::Task task) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    // Runs what was posted to the main thread, including what those tasks post; the count run.
    size_t runMain()
    {
        size_t n = 0;
        for (;;) {
            TKE::UIQueue::Task task;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_tasks.empty()) return n;
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
            ++n;
        }
    }
    size_t pendingMain()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_tasks.size();
    }
    void createSecondaryWindows() override { ++secondaryWindows; }
    bool getRunOnStartUp() override { return runOnStartUp; }
    void setRunOnStartUp(bool on) override { runOnStartUp = on; }
    void openUrl(const std::string& url) override { opened.push_back(url); }
    void openFile(const std::string& path) override { opened.push_back(path); }
    void main_showNotification(const std::string& t, const std::string& b, const std::string& g) override
    {
        opened.push_back(t + "|" + b + "|" + g);
    }
    void quit() override { ++quits; }

    int secondaryWindows = 0;
    int quits = 0;
    bool runOnStartUp = false;
    std::vector<std::string> opened;
    TKD::UxAppConfig* uxConfig = nullptr;

protected:
    std::unique_ptr<TKE::TokenStore> createTokenStore() override { return nullptr; }
    std::unique_ptr<TKE::AppConfig> createConfig() override
    {
        auto config = std::make_unique<TKD::UxAppConfig>(appDir, nullptr);
        uxConfig = config.get();
        return config;
    }
    std::unique_ptr<TKE::Hooks::FileRotation> createFileRotation() override { return nullptr; }
    std::unique_ptr<TKE::Hooks::Tracker> createTracker() override { return nullptr; }
    std::unique_ptr<TKE::Hooks::Reporter> createReporter() override { return nullptr; }
    std::unique_ptr<TKE::Hooks::Service> createUpdateService() override { return nullptr; }

private:
    std::mutex m_mutex;
    std::deque<TKE::UIQueue::Task> m_tasks;
};

// A window's UI thread: drains the window's queue through the exports once at its start and on
// every wake-up of its channel, as the UI module does; counts its drains.
class UiThread {
public:
    UiThread(TestWindow* window, TestChannel::Ptr channel)
        : m_window(TKD::handleOf<tkd_window>(static_cast<TKD::UxWindow*>(window))), m_channel(std::move(channel))
    {
        m_thread = std::thread([this] { run(); });
        std::unique_lock<std::mutex> lock(m_channel->mutex);
        m_channel->cv.wait(lock, [&] { return m_started; });
    }
    ~UiThread()
    {
        {
            std::lock_guard<std::mutex> lock(m_channel->mutex);
            m_quit = true;
        }
        m_channel->cv.notify_all();
        m_thread.join();
    }
    // Waits (bounded) until the thread has handled n wake-ups, each one's queue run to its end.
    bool waitHandled(int n, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        std::unique_lock<std::mutex> lock(m_channel->mutex);
        return m_done.wait_for(lock, limit, [&] { return m_finished >= n; });
    }
    int drains()
    {
        std::lock_guard<std::mutex> lock(m_channel->mutex);
        return m_drains;
    }
    std::thread::id id() const { return m_thread.get_id(); }

private:
    void run()
    {
        auto* queue = tkd_getQueue(m_window);
        tkd_runAll(queue); // what was posted before the channel opened
        std::unique_lock<std::mutex> lock(m_channel->mutex);
        m_started = true;
        ++m_drains;
        m_channel->cv.notify_all();
        for (;;) {
            m_channel->cv.wait(lock, [&] { return m_quit || m_channel->wakes > m_handled; });
            if (m_quit) return;
            ++m_handled;
            lock.unlock();
            tkd_runAll(queue);
            lock.lock();
            ++m_drains;
            ++m_finished;
            m_done.notify_all();
        }
    }

    tkd_window* m_window;
    TestChannel::Ptr m_channel;
    std::thread m_thread;
    std::condition_variable m_done;
    bool m_started = false;
    bool m_quit = false;
    int m_handled = 0;
    // Wake-ups whose queue run has ended: m_handled counts them as they begin.
    int m_finished = 0;
    int m_drains = 0;
};

// A fresh folder below the system's temporary folder, removed at the end.
struct TempDir : TestSupport::TempDir {
    TempDir() : TestSupport::TempDir("tk-ux") {}
};

} // namespace UxTest

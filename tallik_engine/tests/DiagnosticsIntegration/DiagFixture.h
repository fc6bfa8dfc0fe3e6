/*
 * Gives a test a fresh server in a temporary directory, points the process-wide settings at it,
 * and puts those settings back afterwards. A derived fixture calls this SetUp first and this
 * TearDown last, so its application is created after the settings are filled and stops before the
 * server does. Tasks for the main thread wait in a locked queue until the test pumps them, and the
 * result texts gathered while pumping end the wait.
 */
#pragma once
// The diagnostics against the local service over TLS: the web API with its track_events route and
// the issue tracker on its second listener, and an application whose main thread is the test's
// own (postToMain queues; runMain runs what was posted).
#include "AppTestUtil/EngineTestUtil.h"
#include "DevService/Server.h"
#include "DevService/Tracker/IssueTracker.h"
#include "DevService/WebApi/EventRoutes.h"
#include "DevService/WebApi/Module.h"
#include "SSL/SSLEngine.h"
#include "TKE/Application.h"
#include "TKE/Settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace DiagTest {

class MainThreadApp : public TKE::Application {
public:
    TKE::UIQueue::Ptr createUIQueue() override { return makeRef<TestUtil::CountingQueue>(); }
    std::unique_ptr<TKE::AppConfig> createConfig() override
    {
        auto config = std::make_unique<TestUtil::MemConfig>();
        memConfig = config.get();
        return config;
    }
    // Only the push is under the lock; notifying after its release lets the woken thread take the
    // mutex at once.
    void postToMain(TKE::UIQueue::Task task) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tasks.push_back(std::move(task));
        }
        m_cv.notify_all();
    }
    // One result from another thread turns resultsOnMain false for good, so a test can check it
    // once at the end.
    void showReportProblemResult(const std::string& text) override
    {
        results.push_back(text);
        resultsOnMain = resultsOnMain && std::this_thread::get_id() == mainThread;
    }
    void checkSubscription() override { ++subscriptionChecks; }

    // Runs posted tasks on the calling thread until n results arrived (bounded).
    bool waitResults(size_t n, std::chrono::milliseconds limit = std::chrono::seconds(30))
    {
        // Fixed once, so several tasks share one limit. It is looked at only while the queue is
        // empty; tasks already queued still run.
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (results.size() < n) {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_cv.wait_until(lock, deadline, [&] { return !m_tasks.empty(); })) return false;
            auto task = std::move(m_tasks.front());
            m_tasks.pop_front();
            // Released before the task runs, since a task may itself call postToMain, which takes
            // this non-recursive mutex.
            lock.unlock();
            task();
        }
        return true;
    }

    // Taken at construction, so the application must be made on the thread that later calls
    // waitResults.
    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> results;
    bool resultsOnMain = true;
    std::atomic<int> subscriptionChecks{0};
    // Not owned: the config belongs to the caller of createConfig, and this pointer is good only
    // while that object lives.
    TestUtil::MemConfig* memConfig = nullptr;

protected:
    std::unique_ptr<TKE::Hooks::Service> createUpdateService() override { return nullptr; }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<TKE::UIQueue::Task> m_tasks;
};

struct DiagFixture : ::testing::Test {
    void SetUp() override
    {
        TKE::Application::resetRunningForTests();
        // Copied before a field is overwritten; TearDown restores from it.
        saved = TKE::Settings::current();
        server = std::make_unique<DevService::Server>(DevService::Server::Options{dir.file("service")});
        DevService::WebApi::Settings api;
        api.printCodes = false;
        api.downloadHost = false;
        module = DevService::WebApi::install(*server, api);
        events = DevService::WebApi::installEventRoutes(*server, api.basePath);
        tracker = DevService::Tracker::install(*server);
        server->start();
        ASSERT_TRUE(SSLEngine::instance()->addTrustedCAFile(server->certs().caCertPath()));
        TKE::Settings& s = TKE::Settings::current();
        // Drops the 8 characters of the scheme, as webHost is kept without it.
        s.webHost = server->baseUrl().substr(std::string("https://").size());
        s.trackerURL = tracker->baseUrl();
        s.trackerUser = tracker->settings().user;
        s.trackerKey = tracker->settings().key;
    }
    void TearDown() override
    {
        // Stopped while the modules still exist, since its handlers may be using them; they then
        // go in reverse order of installation, and the server object last.
        server->stop();
        tracker.reset();
        events.reset();
        module.reset();
        server.reset();
        TKE::Settings::current() = saved;
        TKE::Application::resetRunningForTests();
    }

    TestUtil::TempDir dir;
    TKE::Settings saved;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> module;
    std::shared_ptr<DevService::WebApi::EventRoutes> events;
    std::shared_ptr<DevService::Tracker::IssueTracker> tracker;
};

} // namespace DiagTest

#pragma once
// Helpers of the engine-core tests: a log capture, a UI queue that counts its wake-ups, a
// temporary folder, a bounded wait on an event loop and an in-memory configuration.
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempDir.h"
#include "ASIO/EventLoop.h"
#include "Log/Handler.h"
#include "Log/Levels.h"
#include "Log/Logger.h"
#include "TKE/AppConfig.h"
#include "TKE/UIQueue.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace TestUtil {

using TestSupport::LogCapture;

// A UI queue whose wake-ups are counted; waitWake blocks (bounded) for the next wake-up.
class CountingQueue : public TKE::UIQueue {
public:
    using Ptr = RefObj::Ptr<CountingQueue>;

    int wakes() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_wakes;
    }
    int initWakes() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_initWakes;
    }
    int syncWakes() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_syncWakes;
    }
    // Waits until the total number of wake-ups reaches n.
    bool waitWakes(int n, std::chrono::milliseconds limit = std::chrono::seconds(5))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, limit, [&] { return m_wakes + m_initWakes + m_syncWakes >= n; });
    }

protected:
    void wakeUpInit() override { bump(m_initWakes); }
    void wakeUp() override { bump(m_wakes); }
    void wakeUpSync() override { bump(m_syncWakes); }

private:
    void bump(int& counter)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++counter;
        }
        m_cv.notify_all();
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_wakes = 0;
    int m_initWakes = 0;
    int m_syncWakes = 0;
};

// A fresh folder below the system's temporary folder, removed at the end.
struct TempDir : TestSupport::TempDir {
    TempDir() : TestSupport::TempDir("tk-engine") {}
};

// Runs a step on loop and waits (bounded) until every step posted before it has run.
inline bool drain(ASIO::EventLoop& loop, std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    auto done = std::make_shared<std::promise<void>>();
    auto future = done->get_future();
    loop.post([done] { done->set_value(); });
    return future.wait_for(limit) == std::future_status::ready;
}

// A configuration kept in memory: write() records the text; the completion is called at once
// unless holdWrites is set, then by completeWrite().
class MemConfig : public TKE::AppConfig {
public:
    bool fileExists() override { return exists; }
    void load() override {}
    void write(std::string text) override
    {
        writes.push_back(std::move(text));
        if (!holdWrites) saveTaskCompleted();
    }
    void completeWrite() { saveTaskCompleted(); }
    // Stores a copy of the defaults so that the next save writes.
    void touch()
    {
        TKE::NotificationsSection n;
        loadSection(n);
        saveSection(n, 0);
    }

    bool exists = false;
    bool holdWrites = false;
    std::vector<std::string> writes;
};

} // namespace TestUtil

#pragma once
// Helpers of the engine-core tests: a log capture, a UI queue that counts its wake-ups, a
// temporary folder, a bounded wait on an event loop and an in-memory configuration.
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

// Collects every log record of the process (installed once, all levels).
class LogCapture : public Log::Handler {
public:
    static LogCapture& get()
    {
        static LogCapture* capture = [] {
            auto* c = new LogCapture();
            c->setMask(0xFFFFFFFFu);
            Log::Logger::instance()->setRepeatSuppression(false);
            Log::Logger::instance()->addHandler(c);
            return c;
        }();
        return *capture;
    }

    void write(uint32_t level, const char*, int, Utils::StrSlice text) override
    {
        m_lines.emplace_back(level, std::string(text.ptr, static_cast<size_t>(text.len)));
    }
    void release() override {}

    void clear()
    {
        std::lock_guard<std::mutex> lock(Log::Logger::instance()->lock());
        m_lines.clear();
    }
    // Number of records of level whose text contains part.
    size_t count(uint32_t level, const std::string& part) const
    {
        std::lock_guard<std::mutex> lock(Log::Logger::instance()->lock());
        size_t n = 0;
        for (const auto& [l, t] : m_lines) {
            if (l == level && t.find(part) != std::string::npos)
                ++n;
        }
        return n;
    }
    bool has(uint32_t level, const std::string& text) const { return count(level, text) > 0; }

private:
    LogCapture() : Log::Handler("TEST") {}
    std::vector<std::pair<uint32_t, std::string>> m_lines;
};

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
        if (!holdWrites)
            saveTaskCompleted();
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

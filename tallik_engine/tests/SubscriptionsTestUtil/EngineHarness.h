#pragma once
// Helpers of the subscription and update tests: an application object that records the errors it
// is given, a bounded pump of an event loop, and a devservice web API on loopback whose CA the
// TLS engine trusts.
#include "AppTestUtil/EngineTestUtil.h"
#include "ASIO/EventLoop.h"
#include "TKE/Application.h"
#include "TestSupport/Pump.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace TestUtil {

// With TK_TEST_LOG set, every log line of the process also goes to stderr.
class StderrLog : public Log::Handler {
public:
    static void installFromEnv()
    {
        static bool done = [] {
            if (const char* v = std::getenv("TK_TEST_LOG"); v && *v) {
                auto* h = new StderrLog();
                h->setMask(0xFFFFFFFFu);
                Log::Logger::instance()->addHandler(h);
            }
            return true;
        }();
        (void)done;
    }
    void write(uint32_t, const char*, int, Utils::StrSlice text) override
    {
        std::fprintf(stderr, "%.*s\n", int(text.len), text.ptr);
    }
    void release() override {}

private:
    StderrLog() : Log::Handler("STDERR") {}
};

class RecordingApp : public TKE::Application {
public:
    TKE::UIQueue::Ptr createUIQueue() override { return TKE::UIQueue::Ptr::adopt(new CountingQueue()); }
    std::unique_ptr<TKE::AppConfig> createConfig() override { return std::make_unique<MemConfig>(); }
    void postToMain(TKE::UIQueue::Task task) override { task(); }
    void onError(TKE::AppError::Ptr error) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_errors.push_back(error->description + ": " + error->message);
    }
    std::vector<std::string> errors() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_errors;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_errors;
};

using TestSupport::pumpUntil;

} // namespace TestUtil

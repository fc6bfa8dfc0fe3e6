#pragma once
// Helpers of the scheme-handler and user-session tests: an application without the diagnostics
// and update services whose main UI thread is the test's own (runMainUntil runs what was posted),
// a step run on the engine thread, and recording stand-ins of the main window, the call starter
// and a user session. The recorders share one journal of lines in the order things happened.
#include "AppTestUtil/EngineTestUtil.h"
#include "TKE/AppHooks.h"
#include "TKE/Application.h"
#include "TKE/EngineThread.h"
#include "TKE/UI/UserSessionBase.h"

#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace SessionTest {

using namespace std::chrono_literals;

class Journal {
public:
    void add(std::string line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(std::move(line));
    }
    std::vector<std::string> lines() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }
    size_t size() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines.size();
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

class SessionApp : public TKE::Application {
public:
    TKE::UIQueue::Ptr createUIQueue() override
    {
        auto q = makeRef<TestUtil::CountingQueue>();
        queue = q.get();
        return q;
    }
    std::unique_ptr<TKE::AppConfig> createConfig() override
    {
        auto c = std::make_unique<TestUtil::MemConfig>();
        config = c.get();
        return c;
    }
    void postToMain(TKE::UIQueue::Task task) override { queue->post(std::move(task)); }
    std::string deviceName() override { return "test-desk"; }
    std::unique_ptr<TKE::Hooks::FileRotation> createFileRotation() override { return nullptr; }
    std::unique_ptr<TKE::Hooks::Tracker> createTracker() override { return nullptr; }
    std::unique_ptr<TKE::Hooks::Reporter> createReporter() override { return nullptr; }

    // Runs the main queue on the calling thread until pred holds (bounded).
    bool runMainUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit = 20s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const int seen = queue->wakes() + queue->initWakes() + queue->syncWakes();
            queue->runAll();
            if (pred()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            queue->waitWakes(seen + 1, 20ms);
        }
    }
    // Runs fn on the engine thread and waits for it.
    void onEngine(std::function<void()> fn)
    {
        std::promise<void> done;
        TKE::EngineThread::instance()->post([&] {
            fn();
            done.set_value();
        });
        done.get_future().wait_for(20s);
    }

    TestUtil::CountingQueue* queue = nullptr;
    TestUtil::MemConfig* config = nullptr;

protected:
    std::unique_ptr<TKE::Hooks::Service> createUpdateService() override { return nullptr; }
};

// "window <from> <request> <type> <payload>", then "show".
class RecWindow : public TKE::Hooks::MainWindow {
public:
    explicit RecWindow(Journal& j) : m_journal(j) {}
    void sendRequest(uint32_t from, uint32_t request, uint32_t type, const std::string& payload) override
    {
        m_journal.add("window " + std::to_string(from) + " " + std::to_string(request) + " " + std::to_string(type) +
                      " " + payload);
    }
    void show() override { m_journal.add("show"); }

private:
    Journal& m_journal;
};

// "call <number> meet=<0|1> caller=<id>|<t0>|<t1>|<t2>|<t3> callee=..." on the engine thread.
class RecCallStarter : public TKE::Hooks::CallStarter {
public:
    explicit RecCallStarter(Journal& j) : m_journal(j) {}
    void startSession(const Call& call) override
    {
        m_journal.add("call " + call.number + " meet=" + (call.isMeeting ? "1" : "0") + " caller=" + peer(call.caller) +
                      " callee=" + peer(call.callee) + (call.session ? "" : " no-session") +
                      (TKE::EngineThread::instance() && TKE::EngineThread::instance()->isLoopThread() ? ""
                                                                                                      : " off-engine"));
    }
    static std::string peer(const Peer& p)
    {
        return std::to_string(p.id) + "|" + p.texts[0] + "|" + p.texts[1] + "|" + p.texts[2] + "|" + p.texts[3];
    }

private:
    Journal& m_journal;
};

// A session with a client, the own user 77 ("+15550077", avatar "av77") and "chat <peer>".
class RecSession : public TKE::UI::UserSessionBase {
public:
    explicit RecSession(Journal& j) : m_journal(j) {}
    bool hasClient() const override { return true; }
    void openChatByUCID(const ZAZ::UserChatID& ucid) override { m_journal.add("open " + ucid.toString()); }
    void openPrivateChat(uint64_t peer) override { m_journal.add("chat " + std::to_string(peer)); }
    std::string ownDisplayName() const override { return "Own User"; }
    std::string ownEmail() const override { return "own@example.test"; }
    OwnProfile ownProfile() const override { return {77, "+15550077", "av77"}; }

private:
    Journal& m_journal;
};

} // namespace SessionTest

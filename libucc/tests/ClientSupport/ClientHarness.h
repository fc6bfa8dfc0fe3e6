#pragma once
// Test support of the client model: the network loop on its own thread, a virtual clock that the
// test advances, a UI queue on its own thread, and a recording client over them. Nothing sleeps:
// waits are bounded guards against a hang, not timing assertions.
#include "ClientSupport/PlainChatsLists.h"
#include "TestSupport/TempDir.h"
#include "ASIO/EventLoop.h"
#include "ZAZ/ConnectionState.h"
#include "ZAZ/Error.h"
#include "ZAZ/UI/Chats/AChatsList.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Session/AClient2.h"
#include "ZAZ/UI/Contacts/APersonalInvite.h"
#include "ZAZ/UI/Chats/AConfChatsList.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/UI/Session/LoopClock.h"
#include "ZAZ/UI/Session/NetClient.h"

#include <boost/asio/executor_work_guard.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ClientTest {

inline constexpr auto kGuard = std::chrono::seconds(20);

// A fresh folder under /tmp for a test's service, removed with its contents at the end.
using TempDir = TestSupport::TempDir;

// The engine's loop on a thread of its own.
class LoopThread {
public:
    LoopThread() : loop(false), m_guard(loop.ioContext().get_executor())
    {
        m_thread = std::thread([this] {
            for (;;) {
                try {
                    loop.ioContext().run();
                    return;
                } catch (const std::exception& e) {
                    ADD_FAILURE() << "exception on the loop: " << e.what();
                }
            }
        });
    }
    ~LoopThread() { stop(); }

    void stop()
    {
        if (!m_thread.joinable()) return;
        sync();
        m_guard.reset();
        loop.ioContext().stop();
        m_thread.join();
    }
    // Runs fn on the loop and waits for it.
    void run(std::function<void()> fn)
    {
        std::promise<void> done;
        loop.post([&] {
            try {
                fn();
            } catch (const std::exception& e) {
                ADD_FAILURE() << "exception on the loop: " << e.what();
            }
            done.set_value();
        });
        done.get_future().wait_for(kGuard);
    }
    void sync()
    {
        run([] {});
    }

    ASIO::EventLoop loop;

private:
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_guard;
    std::thread m_thread;
};

// Deadlines on a virtual time line; advance() runs the due steps on the loop in deadline order.
class VirtualClock : public ZAZ::UI::LoopClock {
public:
    class VWait : public Wait {
    public:
        // Drops the step (and what it holds) at once, as a cancelled system timer does.
        void cancel() override
        {
            cancelled = true;
            step = nullptr;
        }
        bool cancelled = false;
        std::function<void()> step;
    };

    explicit VirtualClock(ASIO::EventLoop& l) : LoopClock(l) {}

    uint64_t nowMs() override { return m_now.load(); }
    uint32_t wallSeconds() override { return wallBase + static_cast<uint32_t>(m_now.load() / 1000); }
    Wait::Ptr wait(uint32_t ms, std::function<void()> step) override
    {
        auto w = makeRef<VWait>();
        w->step = std::move(step);
        {
            std::lock_guard<std::mutex> lock(m_armsMutex);
            m_arms.emplace_back(m_now.load(), ms);
        }
        m_armed.notify_all();
        m_waits.emplace(std::make_pair(m_now.load() + ms, m_seq++), Entry{w});
        return w;
    }

    // Call on the loop thread: moves time to now + ms, running due steps in order.
    void advanceOnLoop(uint64_t ms)
    {
        const uint64_t target = m_now.load() + ms;
        while (!m_waits.empty() && m_waits.begin()->first.first <= target) {
            auto it = m_waits.begin();
            Entry e = std::move(it->second);
            m_now.store(it->first.first);
            m_waits.erase(it);
            if (!e.wait->cancelled && e.wait->step) {
                std::function<void()> step = std::move(e.wait->step);
                e.wait->step = nullptr;
                step();
            }
        }
        m_now.store(target);
    }
    size_t pending() const
    {
        size_t n = 0;
        for (auto& [k, e] : m_waits) n += e.wait->cancelled ? 0 : 1;
        return n;
    }

    // Waits (bounded) until count waits of this delay were armed; network replies arm them.
    bool waitArmed(uint32_t ms, size_t count)
    {
        std::unique_lock<std::mutex> lock(m_armsMutex);
        return m_armed.wait_for(lock, kGuard, [&] {
            size_t n = 0;
            for (auto& arm : m_arms) n += arm.second == ms ? 1 : 0;
            return n >= count;
        });
    }
    // Drops every pending wait; the world does this once its loop has stopped.
    void clear() { m_waits.clear(); }
    // (time, delay) of every wait armed so far.
    std::vector<std::pair<uint64_t, uint32_t>> arms() const
    {
        std::lock_guard<std::mutex> lock(m_armsMutex);
        return m_arms;
    }

    uint32_t wallBase = 1700000000;

private:
    mutable std::mutex m_armsMutex;
    std::condition_variable m_armed;
    std::vector<std::pair<uint64_t, uint32_t>> m_arms;
    struct Entry {
        RefObj::Ptr<VWait> wait;
    };
    std::atomic<uint64_t> m_now{0};
    uint64_t m_seq = 0;
    std::multimap<std::pair<uint64_t, uint64_t>, Entry> m_waits;
};

// A FIFO of tasks run by a thread of its own, as a window's UI thread would.
class TestUiQueue {
public:
    TestUiQueue()
    {
        m_thread = std::thread([this] { work(); });
    }
    ~TestUiQueue() { stop(); }

    void post(std::function<void()> fn)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopped) return;
        if (m_closed) ++m_late;
        m_tasks.push_back(std::move(fn));
        m_cv.notify_all();
    }
    // Runs fn on the queue's thread and waits for it.
    void run(std::function<void()> fn)
    {
        std::promise<void> done;
        post([&] {
            fn();
            done.set_value();
        });
        done.get_future().wait_for(kGuard);
    }
    // Waits until nothing is queued or running; answers how many tasks ran so far.
    uint64_t drain()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, kGuard, [this] { return m_tasks.empty() && !m_running; });
        return m_executed;
    }
    // Waits until pred holds, checked only between tasks: a post wakes the waiter too, and a
    // task still running may have done only part of its step (pred would also read its data
    // while it writes them).
    bool waitFor(const std::function<bool()>& pred)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, kGuard, [&] { return !m_running && pred(); });
    }
    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopped = true;
            m_cv.notify_all();
        }
        if (m_thread.joinable()) m_thread.join();
    }
    // Tasks posted after markClosed.
    uint64_t lateTasks()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_late;
    }
    void markClosed()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
    }
    bool onThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    void work()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_cv.wait(lock, [this] { return m_stopped || !m_tasks.empty(); });
            if (m_tasks.empty()) return;
            auto fn = std::move(m_tasks.front());
            m_tasks.pop_front();
            m_running = true;
            lock.unlock();
            try {
                fn();
            } catch (...) {}
            lock.lock();
            m_running = false;
            ++m_executed;
            m_cv.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_tasks;
    bool m_running = false;
    bool m_stopped = false;
    bool m_closed = false;
    uint64_t m_executed = 0;
    uint64_t m_late = 0;
    std::thread m_thread;
};

class TestPersona : public ZAZ::UI::APersona {
public:
    using APersona::APersona;
    ZAZ::UI::AChatsList* createChatsList() override { return new PlainChatsList(m_netClient.get(), m_uid); }
    void onMissedEventsProcessed() override;
};

// A client whose hooks record what happened, in order.
class RecordingClient : public ZAZ::UI::AClient {
public:
    RecordingClient(ASIO::EventLoop& loop, TestUiQueue& ui, ZAZ::UI::LoopClock::Ptr clock, uint32_t flags = 3)
        : AClient(loop, flags, "TEST_1.0.0", std::move(clock)), m_ui(ui)
    {}

    ZAZ::UI::APersona* createPersona(uint64_t uid) override { return new TestPersona(netClient(), uid); }
    ZAZ::UI::AConfChatsList* createConfChatsList(ZAZ::UI::NetClient* nc) override
    {
        return new PlainConfChatsList(nc);
    }
    void postToUI(Callable fn) override { m_ui.post(std::move(fn)); }
    void onStateChanged(uint32_t state) override { record("state " + std::to_string(state)); }
    void onError(const ZAZ::Error& error) override;
    void onSessionReady() override { record("sessionReady"); }
    void onReady() override { record("ready"); }
    void onAuthTokenUpdated() override { record("tokenUpdated"); }
    void onAuthTokenRevoked() override { record("tokenRevoked"); }
    void onTokenRefreshRequested() override { record("refreshRequested"); }
    void onPersonaAdded(ZAZ::UI::APersona* p) override { record("personaAdded " + std::to_string(p->uid())); }
    void onPersonaRemoved(ZAZ::UI::APersona* p) override { record("personaRemoved " + std::to_string(p->uid())); }
    void onServiceEvent() override { record("serviceEvent"); }
    void onPersonalInviteAdded(ZAZ::UI::APersonalInvite* invite) override;
    void onPersonalInviteRemoved(ZAZ::UI::APersonalInvite* invite, uint32_t status) override;

    void record(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(event);
    }
    std::vector<std::string> events() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    bool saw(const std::string& event) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& e : m_events)
            if (e == event) return true;
        return false;
    }

private:
    TestUiQueue& m_ui;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_events;
};

inline void TestPersona::onMissedEventsProcessed()
{
    APersona::onMissedEventsProcessed();
    if (auto* client = dynamic_cast<RecordingClient*>(m_netClient->client()))
        client->record("missedEventsProcessed " + std::to_string(m_uid));
}

inline void RecordingClient::onPersonalInviteAdded(ZAZ::UI::APersonalInvite* invite)
{
    record("inviteAdded " + invite->uuid());
}

inline void RecordingClient::onPersonalInviteRemoved(ZAZ::UI::APersonalInvite* invite, uint32_t status)
{
    record("inviteRemoved " + invite->uuid() + " " + std::to_string(status));
}

// A second client on a UI queue of its own.
class RecordingClient2 : public ZAZ::UI::AClient2 {
public:
    RecordingClient2(ZAZ::UI::NetClient* nc, TestUiQueue& ui) : AClient2(nc), m_ui(ui) {}
    ~RecordingClient2() override { detachFromNetwork(); }
    void postToUI(Callable fn) override { m_ui.post(std::move(fn)); }
    void onReady() override { readyCount.fetch_add(1); }
    std::atomic<int> readyCount{0};

private:
    TestUiQueue& m_ui;
};

inline void RecordingClient::onError(const ZAZ::Error& error)
{
    record("error " + std::to_string(error.code) + "/" + std::to_string(error.reason) + " " + error.text + " / " +
           std::to_string(error.detailCode) + " " + error.detailText);
}

// The connection settings of a chat login with a user's name and token.
inline ZAZ::ClientConnectInfo chatLogin(const std::string& url, const std::string& login, const std::string& token)
{
    ZAZ::ClientConnectInfo s;
    s.url = url;
    s.login = login;
    s.token = token;
    return s;
}

// The loop, the virtual clock and the UI queue of one client, and settling between them.
struct World {
    ~World()
    {
        io.stop();
        ui.stop();
        clock->clear();
    }

    LoopThread io;
    TestUiQueue ui;
    RefObj::Ptr<VirtualClock> clock = makeRef<VirtualClock>(io.loop);

    // Lets the loop and the UI queue run until neither has work for two rounds.
    void settle()
    {
        int quiet = 0;
        uint64_t last = ui.drain();
        for (int i = 0; i < 1000 && quiet < 2; ++i) {
            io.sync();
            uint64_t now = ui.drain();
            quiet = now == last ? quiet + 1 : 0;
            last = now;
        }
    }
    // Shuts client down on the UI queue and closes the queue, lets what is left run, frees the
    // client on the UI queue and stops the loop. Returns the tasks that reached the closed queue.
    template <class Client>
    uint64_t close(std::unique_ptr<Client>& client)
    {
        ui.run([&] {
            client->shutdown();
            ui.markClosed();
        });
        settle();
        const uint64_t late = ui.lateTasks();
        ui.run([&] { client.reset(); });
        io.stop();
        return late;
    }
    // Moves the virtual time, settling at every due deadline.
    void advance(uint64_t ms, uint64_t step = 500)
    {
        for (uint64_t done = 0; done < ms; done += step) {
            io.run([&] { clock->advanceOnLoop(std::min(step, ms - done)); });
            settle();
        }
    }
};

// One recording client over its world; shutdown and the check that nothing arrives after it.
class ClientFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.ui.run([&] {
            client = std::make_unique<RecordingClient>(w.io.loop, w.ui, w.clock, netFlags());
            client->init(0);
        });
        nc = client->netClient();
    }
    // The roster comes with the login (1): no roster request that a missing server would refuse.
    virtual uint32_t netFlags() const { return 1; }
    void TearDown() override { EXPECT_EQ(w.close(client), 0u) << "nothing reaches the UI queue after shutdown"; }
    // Walks the network side through login and establishment without a server.
    void establish()
    {
        w.io.run([&] {
            nc->io_onStateChanged(ZAZ::Authenticating);
            nc->io_onStateChanged(ZAZ::Authenticated);
            nc->io_onStateChanged(ZAZ::Established);
        });
        w.settle();
    }

    World w;
    std::unique_ptr<RecordingClient> client;
    ZAZ::UI::NetClient* nc = nullptr;
};

// A second client over nc created and initialised on ui (init returns once it is installed),
// then the world and ui settled until it is ready (bounded).
inline std::unique_ptr<RecordingClient2> startClient2(World& w, ZAZ::UI::NetClient* nc, TestUiQueue& ui)
{
    std::unique_ptr<RecordingClient2> second;
    ui.run([&] {
        second = std::make_unique<RecordingClient2>(nc, ui);
        second->init();
    });
    for (int i = 0; i < 200 && second->readyCount.load() == 0; ++i) {
        w.settle();
        ui.drain();
    }
    return second;
}

} // namespace ClientTest

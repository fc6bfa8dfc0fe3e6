// 10 M tasks posted from 1 or 4 threads while one thread drains them: the window's UI queue
// (TKD::UxQueue: a mutex and two vectors swapped per batch, one wake-up per busy period) against a
// mutex-guarded std::deque and boost::lockfree::queue. The consumer sleeps until woken, as the UI
// thread does: each queue wakes it on the first post after it went idle, and it drains until
// empty. Every contender carries the same task type. Contenders run interleaved in rounds
// (support/Rounds.h); the figure is tasks per second.
#include "support/Rounds.h"

#include "TKD/UxQueue.h"

#include <boost/lockfree/queue.hpp>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Task = std::function<void()>;
constexpr uint64_t kTasks = 10'000'000;

// The consumer's sleep: a wake-up sets it, the consumer's wait takes it.
class Wake {
public:
    void signal()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_set = true;
        }
        m_cv.notify_one();
    }
    void wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [this] { return m_set; });
        m_set = false;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_set = false;
};

// A mutex and a deque; the consumer swaps the whole deque out under the lock and runs it outside,
// until a swap finds it empty.
class MutexQueue {
public:
    explicit MutexQueue(Wake& wake) : m_wake(wake) {}
    void post(Task task)
    {
        bool wasIdle;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tasks.push_back(std::move(task));
            wasIdle = std::exchange(m_idle, false);
        }
        if (wasIdle) m_wake.signal();
    }
    void runAll()
    {
        for (;;) {
            std::deque<Task> batch;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_tasks.empty()) {
                    m_idle = true;
                    return;
                }
                batch.swap(m_tasks);
            }
            for (Task& t : batch) t();
        }
    }

private:
    Wake& m_wake;
    std::mutex m_mutex;
    std::deque<Task> m_tasks;
    bool m_idle = true;
};

// boost::lockfree::queue holds trivially copyable items: a heap task per post. The first post
// after the consumer cleared the busy flag wakes it; the consumer clears the flag before it pops.
class LockfreeQueue {
public:
    explicit LockfreeQueue(Wake& wake) : m_wake(wake) {}
    void post(Task task)
    {
        while (!m_queue.push(new Task(std::move(task)))) {}
        if (!m_busy.exchange(true, std::memory_order_acq_rel)) m_wake.signal();
    }
    void runAll()
    {
        m_busy.store(false, std::memory_order_release);
        Task* t = nullptr;
        while (m_queue.pop(t)) {
            (*t)();
            delete t;
        }
    }

private:
    Wake& m_wake;
    boost::lockfree::queue<Task*> m_queue{1024};
    std::atomic<bool> m_busy{false};
};

// The window's queue with its wake-up going to the consumer instead of the main thread.
class WakingUxQueue : public TKD::UxQueue {
public:
    explicit WakingUxQueue(Wake& wake) : TKD::UxQueue(nullptr), m_wake(wake) {}

protected:
    void wakeUpInit() override { m_wake.signal(); }
    void wakeUp() override { m_wake.signal(); }
    void wakeUpSync() override { m_wake.signal(); }

private:
    Wake& m_wake;
};

struct UiQueue {
    RefObj::Ptr<WakingUxQueue> queue;
    explicit UiQueue(Wake& wake) : queue(makeRef<WakingUxQueue>(wake)) {}
    void post(Task task) { queue->post(std::move(task)); }
    void runAll() { queue->runAll(); }
};

template <class Q>
void postAndDrain(benchmark::State& state, int producers)
{
    for (auto _ : state) {
        Wake wake;
        Q q(wake);
        uint64_t ran = 0;
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int p = 0; p < producers; ++p) {
            threads.emplace_back([&] {
                while (!go.load(std::memory_order_acquire)) {}
                for (uint64_t i = 0; i < kTasks / static_cast<uint64_t>(producers); ++i) q.post([&ran] { ++ran; });
            });
        }
        go.store(true, std::memory_order_release);
        while (ran < kTasks) {
            wake.wait();
            q.runAll();
        }
        for (auto& t : threads) t.join();
        benchmark::DoNotOptimize(ran);
    }
    state.counters["tasks_per_second"] =
        benchmark::Counter(static_cast<double>(kTasks) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char** argv)
{
    return BenchSupport::runRounds(argc, argv, 3, [](int rounds) {
        for (int producers : {1, 4}) {
            std::vector<BenchSupport::Contender> contenders = {
                {"UxQueue", [producers](benchmark::State& s) { postAndDrain<UiQueue>(s, producers); }},
                {"MutexDeque", [producers](benchmark::State& s) { postAndDrain<MutexQueue>(s, producers); }},
                {"BoostLockfree", [producers](benchmark::State& s) { postAndDrain<LockfreeQueue>(s, producers); }},
            };
            BenchSupport::registerRounds("PostDrain10M/producers:" + std::to_string(producers), contenders, rounds,
                                         [](benchmark::internal::Benchmark* b) {
                                             b->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
                                         });
        }
    });
}

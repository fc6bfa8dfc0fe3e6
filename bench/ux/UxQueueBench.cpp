// 10 M tasks posted from 1 or 4 threads while one thread drains them: the window's UI queue
// (TKD::UxQueue, spin-locked list with one wake-up per busy period) against a mutex-guarded
// std::deque and boost::lockfree::queue. Every contender carries the same task type. Contenders
// run interleaved in rounds (support/Rounds.h); the figure is tasks per second.
#include "support/Rounds.h"

#include "TKD/UxQueue.h"

#include <boost/lockfree/queue.hpp>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Task = std::function<void()>;
constexpr uint64_t kTasks = 10'000'000;

// A mutex and a deque; the consumer swaps the whole deque out under the lock and runs it outside.
class MutexQueue {
public:
    void post(Task task)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    void runAll()
    {
        std::deque<Task> batch;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            batch.swap(m_tasks);
        }
        for (Task& t : batch) t();
    }

private:
    std::mutex m_mutex;
    std::deque<Task> m_tasks;
};

// boost::lockfree::queue holds trivially copyable items: a heap task per post.
class LockfreeQueue {
public:
    void post(Task task)
    {
        while (!m_queue.push(new Task(std::move(task)))) {}
    }
    void runAll()
    {
        Task* t = nullptr;
        while (m_queue.pop(t)) {
            (*t)();
            delete t;
        }
    }

private:
    boost::lockfree::queue<Task*> m_queue{1024};
};

struct UiQueue {
    TKD::UxQueue::Ptr queue = makeRef<TKD::UxQueue>(nullptr); // no application: wake-ups go nowhere
    void post(Task task) { queue->post(std::move(task)); }
    void runAll() { queue->runAll(); }
};

template <class Q>
void postAndDrain(benchmark::State& state, int producers)
{
    for (auto _ : state) {
        Q q;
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
        while (ran < kTasks) q.runAll();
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

// 1 M tasks from 4 threads into a window's UI queue, drained on the GUI thread when the channel's
// "wakeUpQueue" arrives (one wake-up per busy period), against one queued
// QMetaObject::invokeMethod per task. Contenders run interleaved in rounds.
#include "support/Rounds.h"

#include "Channel/MethodChannel.h"
#include "Channel/QueuedMessenger.h"
#include "DesktopApplication.h"
#include "TKD/UxQueue.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kProducers = 4;
// Has to divide evenly by kProducers, here 250000 tasks for each thread; with a remainder the
// count would never reach kTasks and runUntil would not return.
constexpr uint64_t kTasks = 1'000'000;

struct NoWindows : WinChannel::Windows {
    bool hideWindow(uint32_t) override { return false; }
    bool closeWindow(uint32_t) override { return false; }
    void createWindow(const std::string&, const std::string&) override {}
};

// Calls post from all the threads at once, so post must allow that. Returns when everything is
// posted, which may be before it has run.
template <class Post>
void produce(Post post)
{
    std::vector<std::thread> threads;
    for (int p = 0; p < kProducers; ++p)
        threads.emplace_back([&] {
            for (uint64_t i = 0; i < kTasks / kProducers; ++i) post();
        });
    for (auto& t : threads) t.join();
}

// Runs the GUI thread's events until all tasks have run; the 5 ms bound on a pass lets the count
// be checked again. Relaxed order is enough because only the number matters.
void runUntil(const std::atomic<uint64_t>& ran)
{
    while (ran.load(std::memory_order_relaxed) < kTasks)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

void channelQueue(benchmark::State& state)
{
    DesktopApplication* app = DesktopApplication::instance();
    // Both messengers hand their tasks to the application object, so they run on the GUI thread
    // inside runUntil.
    auto poster = [](Channel::QueuedMessenger::Task t) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(t), Qt::QueuedConnection);
    };
    Channel::QueuedMessenger host(poster), ui(poster);
    Channel::QueuedMessenger::connect(host, ui);
    NoWindows windows;
    auto channel = WinChannel::Ptr::adopt(new WinChannel(2, windows));
    channel->init(host);
    TKE::UIQueue::Ptr queue = makeRef<TKD::UxQueue>(channel);
    Channel::MethodChannel uiChannel(ui, "tallik");
    uiChannel.setHandler([&](const Channel::MethodCall& call) {
        // One wake-up runs whatever is queued, so many tasks can share a single Qt event.
        if (call.method == "wakeUpQueue") queue->runAll();
        return Channel::Reply::success();
    });
    for (auto _ : state) {
        // Tasks refer to this local, which is sound because runUntil leaves only after the last of
        // them has counted.
        std::atomic<uint64_t> ran{0};
        // produce blocks until its threads are joined, so it gets a thread of its own while this
        // one drains the queue.
        std::thread producers([&] {
            produce([&] { queue->post([&ran] { ran.fetch_add(1, std::memory_order_relaxed); }); });
        });
        runUntil(ran);
        producers.join();
    }
    channel->close();
    (void)app;
}

void invokeMethod(benchmark::State& state)
{
    // Lives on this thread, so each call arrives here as an event of its own.
    QObject receiver;
    for (auto _ : state) {
        std::atomic<uint64_t> ran{0};
        std::thread producers([&] {
            produce([&] {
                QMetaObject::invokeMethod(
                    &receiver, [&ran] { ran.fetch_add(1, std::memory_order_relaxed); }, Qt::QueuedConnection);
            });
        });
        runUntil(ran);
        producers.join();
    }
}

} // namespace

void registerChannelQueueBench(int rounds)
{
    BenchSupport::registerRounds("Tasks1M4Threads", {{"WindowQueue", channelQueue}, {"invokeMethod", invokeMethod}},
                                 rounds, [](benchmark::internal::Benchmark* b) {
                                     // One iteration is already a million tasks. Real time is used
                                     // because the work is spread over several threads.
                                     b->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
                                 });
}

// Paging a 10000-call history: pages of 40 calls read from their reply packets and merged into
// the history's groups (500 peers, newest first), as the UI side does. Reports calls per second.
#include "UCP/PKT/CallMessage.h"
#include "ZAZ/UI/Calls/ACallHistory.h"
#include "ZAZ/UI/Calls/RecentCallsTask.h"
#include "UCP/Key.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t kCalls = 10000;
constexpr uint32_t kPage = 40;
constexpr uint64_t kPeers = 500;

// The reply page starting at call index first (newest first: ts falls with the index).
UCP::PKT::Ptr<UCP::PKT::CallMessage> page(uint32_t first)
{
    auto p = UCP::PKT::Ptr<UCP::PKT::CallMessage>::adopt(new UCP::PKT::CallMessage(3, kPage * 64));
    p->setU16At(22, kPage);
    p->setU64At(32, kCalls - (first + kPage - 1));
    for (uint32_t i = first; i < first + kPage; ++i) {
        const uint64_t ts = kCalls - i;
        p->beginGroup(118);
        p->addU64(119, ts);
        p->addU64(123, 1700000000 + ts);
        p->addU32(122, i % 2 ? 1 : 2);
        p->addU32(127, i % 7 == 0 ? 8 : 0);
        p->beginGroup(128);
        p->addU64(UCP::Key::UserId, 1000 + i % kPeers);
        p->endGroup();
        p->endGroup();
    }
    return p;
}

void pageHistory(benchmark::State& state)
{
    std::vector<UCP::PKT::Ptr<UCP::PKT::CallMessage>> pages;
    for (uint32_t first = 0; first < kCalls; first += kPage) pages.push_back(page(first));
    for (auto _ : state) {
        auto history = ZAZ::UI::ACallHistory::Ptr::adopt(new ZAZ::UI::ACallHistory(nullptr));
        history->setOnline(0);
        for (auto& p : pages) {
            history->load(kPage);
            auto* task = new ZAZ::UI::RecentCallsTask();
            task->readResponse(p.get());
            task->apply(*history);
            task->release();
        }
        benchmark::DoNotOptimize(history->size());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kCalls);
}

} // namespace

BENCHMARK(pageHistory)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

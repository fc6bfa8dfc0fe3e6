// The message manager merging a page of 1000 messages into a history of 10000 on the UI thread:
// an older page (each message is placed by a walk from the newest end), a newer page (each lands
// at the newest end) and a page of messages already there (each is compared and left unchanged).
// Counters give messages per second.
#include "Log/Logger.h"
#include "ZAZ/ChatMessage.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Chats/MessageInfo.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kOwner = 1;
constexpr uint64_t kPeer = 2;
constexpr uint32_t kHistory = 10000;
constexpr uint32_t kPage = 1000;

uint64_t stamp(uint32_t seconds)
{
    return uint64_t(seconds) << 32;
}

std::vector<RefObj::Ptr<ZAZ::ChatMessage>> messages(uint32_t firstSecond, uint32_t count)
{
    std::vector<RefObj::Ptr<ZAZ::ChatMessage>> out;
    out.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto m = RefObj::Ptr<ZAZ::ChatMessage>::adopt(new ZAZ::ChatMessage);
        m->key = ZAZ::UserChatID(ZAZ::ChatID(kOwner, kPeer), kOwner);
        m->timeStamp = stamp(firstSecond + i);
        m->senderId = (firstSecond + i) % 3 == 0 ? kOwner : kPeer;
        m->own = m->senderId == kOwner;
        m->text = "message number " + std::to_string(firstSecond + i) + " with a few words of text";
        out.push_back(std::move(m));
    }
    return out;
}

void merge(ZAZ::UI::AChat& chat, const std::vector<RefObj::Ptr<ZAZ::ChatMessage>>& page)
{
    for (const auto& m : page) {
        ZAZ::UI::MessageInfo info(&chat, ZAZ::UI::AMessage::Message, 0, m->timeStamp);
        info.message = m.get();
        benchmark::DoNotOptimize(chat.messages().addMessage(info, true, false));
    }
}

// history: the 10000 messages from second 100000 on; page: where the merged page starts.
void run(benchmark::State& state, uint32_t pageFirst)
{
    Log::Logger quiet; // no handler: the manager's log lines cost their level test only
    const auto history = messages(100000, kHistory);
    const auto page = messages(pageFirst, kPage);
    for (auto _ : state) {
        state.PauseTiming();
        auto chat =
            RefObj::Ptr<ZAZ::UI::AChat>::adopt(new ZAZ::UI::AChat(ZAZ::UserChatID(ZAZ::ChatID(kOwner, kPeer), kOwner)));
        merge(*chat, history);
        state.ResumeTiming();
        merge(*chat, page);
        state.PauseTiming();
        chat = nullptr;
        state.ResumeTiming();
    }
    state.counters["messages/s"] =
        benchmark::Counter(double(kPage) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_MergeOlderPage(benchmark::State& state)
{
    run(state, 100000 - kPage);
}

void BM_MergeNewerPage(benchmark::State& state)
{
    run(state, 100000 + kHistory);
}

void BM_MergeKnownPage(benchmark::State& state)
{
    run(state, 100000 + kHistory / 2);
}

BENCHMARK(BM_MergeOlderPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeNewerPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeKnownPage)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

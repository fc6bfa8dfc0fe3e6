// A text message's trip through the outbox on a slow disk (every sync of the outbox's file held
// 50 ms, as a network home folder's can be): the time the screens' thread spends on the message's
// add and on its removal when the service acknowledges it, with 0 and 200 other messages waiting.
// "until written" adds the wait for the file to hold the message, which a person does not feel.
#include "TestSupport/TempDir.h"
#include "Utils/SafeFile.h"
#include "ZAZ/UI/Chats/Outbox.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

constexpr auto kSlowSync = std::chrono::milliseconds(50);

ZAZ::UI::Outbox::Entry entry(uint64_t n)
{
    ZAZ::UI::Outbox::Entry e;
    e.id = "message-" + std::to_string(n);
    e.chat.chatId.first = 0x5000000000000001ull;
    e.chat.chatId.second = 0x1234;
    e.chat.user = 77;
    e.text = "a line of text of about the length a person types, number " + std::to_string(n);
    e.serial = n;
    return e;
}

void slowSyncs()
{
    Utils::SafeFile::setSyncHook([](const std::string&) { std::this_thread::sleep_for(kSlowSync); });
}

template <bool Wait>
void sendAndAcknowledge(benchmark::State& state)
{
    TestSupport::TempDir dir("tk-outbox-bench");
    ZAZ::UI::Outbox box(dir.file("outbox-77"));
    box.load();
    const auto waiting = static_cast<uint64_t>(state.range(0));
    for (uint64_t n = 1; n <= waiting; ++n) box.add(entry(n));
    box.flush();
    slowSyncs();
    uint64_t serial = 1000000;
    for (auto _ : state) {
        ++serial;
        box.add(entry(serial));
        if (Wait) box.flush();
        box.remove(serial);
        if (Wait) box.flush();
    }
    box.flush();
    Utils::SafeFile::setSyncHook({});
}

} // namespace

BENCHMARK_TEMPLATE(sendAndAcknowledge, false)
    ->Name("outbox/screens_thread")
    ->Arg(0)
    ->Arg(200)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(sendAndAcknowledge, true)
    ->Name("outbox/until_written")
    ->Arg(0)
    ->Arg(200)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();

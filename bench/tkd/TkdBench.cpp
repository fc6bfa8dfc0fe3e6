// Callbacks into models: 100,000 events posted into a window's queue of the fake core and drained
// on "wakeUpQueue", each reaching its model through the context's libffi closure and instance
// list, against one queued QMetaObject::invokeMethod per event. Calls: a bound slot of the context
// against a direct call of the same function. Contenders run interleaved in rounds.
#include "support/Rounds.h"
#include "Target.h"

#include "Channel/Value.h"
#include "TKD/FFIInstances.h"
#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"
#include "TKDFake/Core.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QObject>

#include <cstring>
#include <memory>

namespace {

// 64 bits wide because invokeMethod multiplies it by itself less one: 100,000 * 99,999 =
// 9,999,900,000 does not fit in 32 bits.
constexpr int64_t kEvents = 100'000;
constexpr int kCalls = 1'000'000;

struct Model {
    int refId = -1;
    uint64_t sum = 0;
    int getRefId() const { return refId; }
    void setRefId(int id) { refId = id; }
    void onEvent(uint64_t value) { sum += value; }
};

// Reached through ctx.single<Models>() by both contextDrain, which fills the list, and __onEvent,
// which looks the model up in it.
struct Models {
    explicit Models(TKD::UiContext&) {}
    TKD::FFIInstances<Model> list;
};

void __onEvent(TKD::UiContext& ctx, int32_t index, uint64_t value)
{
    Models& models = ctx.single<Models>();
    // The shared_ptr keeps the model alive through onEvent, whatever happens to the list
    // meanwhile.
    std::shared_ptr<Model> m = models.list.tryByRef(index);
    if (!m) {
        ctx.log.panic(models.list.notFound("Model", index));
        return;
    }
    m->onEvent(value);
}

void contextDrain(benchmark::State& state)
{
    TKDFake::Core& fake = TKDFake::Core::instance();
    // The core is one instance for the process, so each run starts by resetting it.
    fake.reset();
    TKD::UiContext ctx(1, TKD::UiContext::processResolver(), std::make_unique<TKD::ManualScheduler>());
    ctx.start();
    // The host captures ctx by reference, so it is taken off again at the end, before ctx is
    // destroyed.
    fake.setHost([&ctx](uint32_t) {
        ctx.enter();
        ctx.channel.onMethod("wakeUpQueue", Channel::Value());
    });
    auto model = std::make_shared<Model>();
    model->setRefId(ctx.single<Models>().list.add(model));
    void (*callback)(int32_t, uint64_t) = ctx.callables.get<&__onEvent>();
    for (auto _ : state) {
        // The callback takes no context argument, since it was obtained from ctx. Index 0 is
        // written out, so this relies on the first add to a fresh list returning 0; with no model
        // there, __onEvent would panic and add nothing.
        for (int64_t i = 0; i < kEvents; ++i) fake.post(1, [callback, i] { callback(0, uint64_t(i)); });
        fake.deliverWakes();
    }
    benchmark::DoNotOptimize(model->sum);
    fake.setHost(nullptr);
}

void invokeMethod(benchmark::State& state)
{
    QObject receiver;
    auto model = std::make_shared<Model>();
    for (auto _ : state) {
        // The sum carries over between iterations, so the goal is the present sum plus 0 + 1 + ...
        // + 99,999 = 4,999,950,000. Reaching it means every event has run, so no queued lambda is
        // left holding the raw model pointer.
        const uint64_t target = model->sum + uint64_t(kEvents * (kEvents - 1) / 2);
        for (int64_t i = 0; i < kEvents; ++i)
            QMetaObject::invokeMethod(
                &receiver, [m = model.get(), i] { m->onEvent(uint64_t(i)); }, Qt::QueuedConnection);
        while (model->sum != target) QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

TKD::Resolver targetResolver()
{
    // Any name but tkd_appTime resolves to null, so boundCall calls no other slot of the context.
    return [](const char* name) -> void* {
        return std::strcmp(name, "tkd_appTime") == 0 ? reinterpret_cast<void*>(&benchAppTime) : nullptr;
    };
}

void boundCall(benchmark::State& state)
{
    TKD::UiContext ctx(1, targetResolver(), std::make_unique<TKD::ManualScheduler>());
    for (auto _ : state) {
        uint64_t last = 0;
        for (int i = 0; i < kCalls; ++i) last = ctx.main.appTime();
        benchmark::DoNotOptimize(last);
    }
}

void directCall(benchmark::State& state)
{
    for (auto _ : state) {
        uint64_t last = 0;
        for (int i = 0; i < kCalls; ++i) last = benchAppTime();
        benchmark::DoNotOptimize(last);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qt(argc, argv);
    return BenchSupport::runRounds(argc, argv, 5, [](int rounds) {
        BenchSupport::registerRounds("Callbacks100k", {{"context", contextDrain}, {"invokeMethod", invokeMethod}},
                                     rounds, [](benchmark::internal::Benchmark* b) {
                                         b->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);
                                     });
        BenchSupport::registerRounds("Call1M", {{"bound", boundCall}, {"direct", directCall}}, rounds,
                                     [](benchmark::internal::Benchmark* b) {
                                         // One iteration is 1,000,000 calls, so a figure in
                                         // milliseconds reads directly as nanoseconds per call: 2
                                         // ms means 2 ns.
                                         b->Iterations(50)->UseRealTime()->Unit(benchmark::kMillisecond);
                                     });
    });
}

// The call screens over the fake native core, offscreen, against an empty Qt window of the same
// size (the floor): from a ringing call reaching the incoming-call window (window 3) until its
// content is built and painted, against showing and painting an empty window; and the frame time
// of the in-call screen while the call's active-speaker sample changes at 25 Hz (each frame a
// new sample and microphone level, then a paint), against repainting an empty window.
// Usage: bench_call_screens [--frames=N]   prints key=value lines, the ratios ours / floor last
#include "FrameStats.h"

#include "TKD/TkdCSListImpl.h"
#include "TKD/TkdCallSessionImpl.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKDFake/CallBridgeFake.h"
#include "TKDFake/Core.h"
#include "Tallik/App/IncomingCallWindow.h"
#include "Tallik/App/Main.h"
#include "Tallik/Calls/CallWidget.h"
#include "Tallik/Calls/IncomingCall.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using HistoryBench::FrameStats;

constexpr uint32_t kRinging = 0x02;
constexpr uint32_t kActive = 0x80;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void print(const std::string& key, double value)
{
    std::printf("%s=%.3f\n", key.c_str(), value);
}

void report(const std::string& name, const FrameStats& s)
{
    print(name + "_p50_ms", s.quantile(0.5));
    print(name + "_p99_ms", s.quantile(0.99));
}

// Runs the event loop until done holds (at most 2 s).
bool pump(const std::function<bool()>& done)
{
    const auto start = Clock::now();
    while (!done()) {
        if (msSince(start) > 2000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A ringing call reaches window 3's list: until the window asked to be shown holds the call's
// screen, painted.
FrameStats incomingWindow(int rounds, QSize& size)
{
    TKDFake::CallBridge::CallWorld world;
    TKD::UiContext three(3, TKD::UiContext::processResolver());
    three.start();
    Tallik::Style::AssetStore::of(three);
    QWidget* root = Tallik::App::Main::run(three, {"call", "3", "{}"}, nullptr);
    // The native side shows the window when asked; offscreen it stays shown.
    root->show();
    auto& state = Tallik::App::IncomingCallWindow::state(three);
    FrameStats stats;
    for (int i = 0; i < rounds; ++i) {
        TKDFake::CallBridge::FakeCall& call = world.make(uint32_t(100 + i), uint32_t(100 + i), kRinging);
        call.peerName = "Ann Lee";
        call.peerNumber = "+15550101";
        const auto start = Clock::now();
        world.fireNewCall(call);
        const bool shown = pump([&] {
            return state.shown && state.window &&
                   Tallik::Widgets::childOf<Tallik::Calls::IncomingCall>(state.window, "incomingCall") != nullptr;
        });
        if (!shown) {
            std::fprintf(stderr, "the incoming-call window never showed\n");
            break;
        }
        root->repaint();
        stats.add(msSince(start));
        size = root->size();
        world.fireFinished(call);
        pump([&] { return !state.shown; });
    }
    delete root;
    return stats;
}

FrameStats emptyWindowShown(int rounds, QSize size)
{
    FrameStats stats;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        auto* w = new QWidget;
        w->resize(size);
        w->show();
        w->repaint();
        stats.add(msSince(start));
        delete w;
        QCoreApplication::processEvents();
    }
    return stats;
}

// The in-call screen of window 1's active call, a new active-speaker sample each frame.
FrameStats inCallFrames(int frames, QSize size)
{
    TKDFake::CallBridge::CallWorld world;
    uint64_t words[2] = {0, 0};
    int sample = 0;
    TKD_FAKE_ON(tkd_csb_asnRefresh, [](void*) -> int32_t { return 1; });
    TKD_FAKE_ON(tkd_csb_asnSize, [](void*) -> uint32_t { return 2; });
    TKD_FAKE_ON(tkd_csb_asnData, [&words](void*) -> const uint64_t* { return words; });
    TKD_FAKE_ON(tkd_csb_micLevel, [&sample](void*) -> int32_t { return sample % 10; });
    TKD::UiContext ctx(1, TKD::UiContext::processResolver());
    ctx.start();
    Tallik::Style::AssetStore::of(ctx);
    TKD::TkdUserSession::setCSListFactory(ctx, [](TKD::UiContext& c, tkd_queue* queue) {
        return TKD::TkdCSListImpl::create(c, queue, true);
    });
    TKD::TkdUserSession::start(ctx, "77", "tok", QString());
    TKDFake::CallBridge::FakeCall& call = world.make(11, 5, kActive);
    call.state.status = 5;
    call.peerName = "Bob Stone";
    call.peerNumber = "+15550102";
    world.fireNewCall(call);
    FrameStats stats;
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx);
    auto active = session ? std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(session->activeCall()) : nullptr;
    if (!active) {
        std::fprintf(stderr, "no active call in the session\n");
        return stats;
    }
    Tallik::Calls::CallWidget screen(ctx);
    screen.resize(size);
    screen.show();
    QCoreApplication::processEvents();
    for (int f = 0; f < frames; ++f) {
        ++sample;
        words[0] = uint64_t(sample % 16) << 32 | 7;
        words[1] = uint64_t((sample + 8) % 16) << 32 | 8;
        const auto start = Clock::now();
        active->audioState().poll();
        screen.repaint();
        stats.add(msSince(start));
    }
    return stats;
}

FrameStats emptyWindowFrames(int frames, QSize size)
{
    QWidget w;
    w.resize(size);
    w.show();
    QCoreApplication::processEvents();
    FrameStats stats;
    for (int f = 0; f < frames; ++f) {
        const auto start = Clock::now();
        w.repaint();
        stats.add(msSince(start));
    }
    return stats;
}

} // namespace

int main(int argc, char** argv)
{
    int frames = 300;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--frames=", 0) == 0) frames = std::stoi(a.substr(9));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qargc = 1;
    static char name[] = "bench_call_screens";
    static char* qargv[] = {name, nullptr};
    QApplication app(qargc, qargv);
    TKDFake::Core::instance().reset();

    QSize incomingSize(600, 600);
    const int rounds = std::max(10, frames / 10);
    const FrameStats incoming = incomingWindow(rounds, incomingSize);
    const FrameStats emptyShown = emptyWindowShown(rounds, incomingSize);
    report("incoming_window_drawn", incoming);
    report("empty_window_drawn", emptyShown);

    const QSize screenSize(620, 768);
    const FrameStats inCall = inCallFrames(frames, screenSize);
    const FrameStats empty = emptyWindowFrames(frames, screenSize);
    report("in_call_25hz_frame", inCall);
    report("empty_window_frame", empty);

    if (incoming.count() && emptyShown.count())
        print("ratio_incoming_window_over_empty_p50", incoming.quantile(0.5) / emptyShown.quantile(0.5));
    if (inCall.count() && empty.count())
        print("ratio_in_call_frame_over_empty_p50", inCall.quantile(0.5) / empty.quantile(0.5));
    return 0;
}

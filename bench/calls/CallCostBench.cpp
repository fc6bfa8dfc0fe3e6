// What a call costs each of two real programs under Xvfb (the call runs' harness with the
// synthetic camera: devservice in-process, each program with its own home and PulseAudio server,
// both signed in by QR code as a person does): A dials B, B answers, both hear the other's tone;
// later both turn their cameras on from their screens until the bridge relays video both ways;
// A leaves. Each round measures, for each program, the CPU of the whole process as a share of one
// core and of its UI thread (the process's main thread) against the rest by thread name, over
// equal spans: signed in with no call (the floor), in the audio call, in the video call; and the
// resident memory before the call, in each part of it and a minute after it ended. The harness's UI
// probe rests over each span (it would cost the UI thread a scan of each window every 100 ms). Rounds
// interleave floor and calls; medians are printed beside the machine's load, with the synthetic
// camera's thread apart from the program's own share and the resident set's anonymous,
// file-backed and shared parts. Each microphone's tone comes from its sound server's generator, so
// the source runs at the period the program's capture asks for, as a hardware source does;
// --rig-tone plays it through the harness's player instead (10 ms blocks drive the source at 10 ms).
// Each round ends with the same audio call between two independent SIP agents (PeerCall), the
// peer's figures and the programs' ratios to them printed beside; each audio span also measures the
// two sound servers. --processing=off switches the echo control, noise suppression and gain control
// off in the programs and leaves the peer's noise suppression and gain control out. The peer encodes
// Opus at the programs' complexity unless --peer-complexity=N says otherwise. --speech plays a spoken
// sentence into each microphone over the audio calls' spans in place of its tone (the tones still
// prove each call's sound both ways first), so both encoders code speech. --threads-from=P lists
// every thread of a program that took at least P % of a core (0.2 unless given; 0: all of them).
// Usage: bench_call_cost [--rounds=N] [--seconds=S] [--after=S] [--rig-tone] [--processing=off]
//        [--peer-complexity=N] [--speech] [--threads-from=P]
// prints key=value lines
#include "PeerCall.h"
#include "ProcessCpu.h"
#include "SpeechMic.h"

#include "Media/Codecs/OpusComplexity.h"
#include "ShareRunIntegration/ShareRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using TwoPrograms = ShareRun::Run;
using CallCost::ProcessCpu;

int g_rounds = 3;
int g_seconds = 15;
int g_after = 60;
// The microphones' tones from the harness's players (10 ms blocks) instead of the servers' generators.
bool g_rigTone = false;
// Speech in the microphones over the audio calls' spans (needs the servers' generators).
bool g_speech = false;
// The audio processing on both sides (echo control, noise suppression, gain control).
bool g_processing = true;
// The programs' Opus complexity and the peer's.
constexpr int kProgramComplexity = Media::Codecs::kOpusComplexity;
int g_peerComplexity = kProgramComplexity;
// The least share of a core for which a thread is listed by name.
double g_threadsFrom = 0.2;

// The synthetic camera's capture thread: the harness's cost, not the program's.
constexpr const char* kCameraThread = "TESTCAM";

std::string loadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

double median(std::vector<double> v)
{
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The figures of one program in one part of the runs, a value per round.
struct Figures {
    std::vector<double> cpu, ui, rest, rss, anon, file, shmem, faults;
    std::vector<double> camera, program; // the synthetic camera's thread, and the process without it
    std::map<std::string, std::vector<double>> threads, threadWakeups;
    std::vector<double> wakeups, uiWakeups; // a second, the whole process's and the UI thread's
};

// One process's figures over a span, and its resident memory at the span's end.
void record(const ProcessCpu& cpu, const ProcessCpu::Sample& from, const ProcessCpu::Sample& to, Figures& f)
{
    const ProcessCpu::Span s = cpu.span(from, to);
    f.cpu.push_back(s.processPercent);
    f.ui.push_back(s.mainThreadPercent);
    f.rest.push_back(s.processPercent - s.mainThreadPercent);
    f.faults.push_back(s.minorFaultsPerSecond);
    f.wakeups.push_back(s.wakeupsPerSecond);
    f.uiWakeups.push_back(s.mainThreadWakeupsPerSecond);
    const ProcessCpu::Resident r = cpu.resident();
    f.rss.push_back(r.total);
    f.anon.push_back(r.anon);
    f.file.push_back(r.file);
    f.shmem.push_back(r.shmem);
    double camera = 0;
    for (const auto& share : s.byName) {
        f.threads[share.name].push_back(share.percent);
        f.threadWakeups[share.name].push_back(share.wakeupsPerSecond);
        if (share.name == kCameraThread) camera += share.percent;
    }
    f.camera.push_back(camera);
    f.program.push_back(s.processPercent - camera);
}

// Processes over one span of g_seconds, each with the figures it adds to.
using Measured = std::vector<std::pair<const ProcessCpu*, Figures*>>;
void span(const Measured& processes)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<ProcessCpu::Sample> from;
    for (const auto& [cpu, figures] : processes) from.push_back(cpu->sample());
    std::this_thread::sleep_for(std::chrono::seconds(g_seconds));
    for (size_t i = 0; i < processes.size(); ++i)
        record(*processes[i].first, from[i], processes[i].first->sample(), *processes[i].second);
}

// The CPU of both programs over one span of g_seconds, and their resident memory at its end;
// others: more processes measured over the same span (the sound servers).
void measure(TwoPrograms& run, const ProcessCpu& a, const ProcessCpu& b, Figures& fa, Figures& fb,
             const Measured& others = {})
{
    // The harness's UI probe rests over the span: the figures are the programs' own.
    run.a.quietProbe(true);
    run.b.quietProbe(true);
    Measured all{{&a, &fa}, {&b, &fb}};
    all.insert(all.end(), others.begin(), others.end());
    span(all);
    run.a.quietProbe(false);
    run.b.quietProbe(false);
    std::fprintf(stderr,
                 "  span: A %.2f %% (UI %.2f %%, camera %.2f %%, %.0f faults/s), B %.2f %% (UI %.2f %%, camera %.2f %%, "
                 "%.0f faults/s), load %s\n",
                 fa.cpu.back(), fa.ui.back(), fa.camera.back(), fa.faults.back(), fb.cpu.back(), fb.ui.back(),
                 fb.camera.back(), fb.faults.back(), loadAverage().c_str());
}

void report(const std::string& key, const Figures& f, bool threads)
{
    std::printf("%s_cpu_pct=%.2f\n%s_ui_thread_pct=%.2f\n%s_other_threads_pct=%.2f\n%s_rss_mib=%.1f\n", key.c_str(),
                median(f.cpu), key.c_str(), median(f.ui), key.c_str(), median(f.rest), key.c_str(), median(f.rss));
    std::printf("%s_minor_faults_per_s=%.0f\n", key.c_str(), median(f.faults));
    std::printf("%s_rss_anon_mib=%.1f\n%s_rss_file_mib=%.1f\n%s_rss_shmem_mib=%.1f\n", key.c_str(), median(f.anon),
                key.c_str(), median(f.file), key.c_str(), median(f.shmem));
    if (median(f.camera) > 0)
        std::printf("%s_camera_pct=%.2f\n%s_program_cpu_pct=%.2f\n", key.c_str(), median(f.camera), key.c_str(),
                    median(f.program));
    if (!threads) return;
    std::printf("%s_wakeups_per_s=%.0f\n%s_ui_thread_wakeups_per_s=%.0f\n", key.c_str(), median(f.wakeups), key.c_str(),
                median(f.uiWakeups));
    // The busiest other threads by name (at least g_threadsFrom % of a core).
    std::vector<std::pair<double, std::string>> busy;
    for (const auto& [name, values] : f.threads) busy.push_back({median(values), name});
    std::sort(busy.rbegin(), busy.rend());
    for (const auto& [percent, name] : busy) {
        if (percent < g_threadsFrom) break;
        std::string safe = name;
        for (char& c : safe)
            if (c == ' ' || c == '=') c = '_';
        std::printf("%s_thread[%s]_pct=%.2f\n%s_thread[%s]_wakeups_per_s=%.0f\n", key.c_str(), safe.c_str(), percent,
                    key.c_str(), safe.c_str(), median(f.threadWakeups.at(name)));
    }
}

// The bridge relays video from both legs to the other: each leg's received and sent counts grow.
bool videoBothWays(TwoPrograms& run)
{
    const auto counts = [&] {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const auto& leg : run.inCall()) {
            const auto v = run.bridge.view(leg.sid);
            out.push_back({v.videoRtpRecv, v.videoRtpSent});
        }
        return out;
    };
    const auto before = counts();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const auto after = counts();
    if (before.size() != 2 || after.size() != 2) return false;
    for (size_t i = 0; i < 2; ++i)
        if (after[i].first <= before[i].first + 10 || after[i].second <= before[i].second + 10) return false;
    return true;
}

// B's camera on: the video button of B's conference window (which A's picture opened over B's call
// screen), else the Video button of B's call screen (a slot, else More's item).
void bTurnsCameraOn(TwoPrograms& run)
{
    auto& b = run.b;
    const int conference = TwoPrograms::waitWindowShowing(b, "confVideoButton", std::chrono::seconds(10));
    if (conference != 0) {
        ASSERT_TRUE(TwoPrograms::clickSettled(b, "confVideoButton", conference)) << TwoPrograms::probes(b);
        return;
    }
    const int screen = TwoPrograms::waitWindowShowing(b, "callMore");
    ASSERT_NE(screen, 0) << TwoPrograms::probes(b);
    for (const ChatRun::Control& c : b.controls(screen))
        if (c.name.rfind("callSlot", 0) == 0 && c.text.find("Video") != std::string::npos) {
            b.click(c);
            return;
        }
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("callMore", screen));
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("callMoreItem.video", screen)) << TwoPrograms::probes(b);
}

TEST(CallCostBench, CpuAndMemoryOfAudioAndVideoCalls)
{
    TwoPrograms run;
    if (!g_rigTone) {
        ASSERT_TRUE(run.soundA.toneFromServer() && run.soundB.toneFromServer()) << "no tone generator in the sound servers";
    }
    std::unique_ptr<CallCost::SpeechMic> speech;
    if (g_speech) {
        ASSERT_FALSE(g_rigTone) << "--speech plays through the servers: not with --rig-tone";
        speech = std::make_unique<CallCost::SpeechMic>(g_seconds);
        ASSERT_TRUE(speech->ready()) << "no speech: espeak-ng and sox are needed";
        ASSERT_TRUE(speech->load(run.soundA) && speech->load(run.soundB)) << "the sound servers refused the speech";
    }
    ASSERT_NO_FATAL_FAILURE(run.signInBoth());
    auto& a = run.a;
    auto& b = run.b;
    const pid_t pidA = a.probedProcess(), pidB = b.probedProcess();
    ASSERT_TRUE(pidA > 0 && pidB > 0) << "no process in the probes";
    const ProcessCpu cpuA(pidA), cpuB(pidB);
    const ProcessCpu serverA(run.soundA.pulse.pid()), serverB(run.soundB.pulse.pid());
    std::printf("load_average_start=%s\n", loadAverage().c_str());
    // The sign-in's loads settle before the first floor.
    std::this_thread::sleep_for(std::chrono::seconds(g_seconds));

    Figures idleA, idleB, audioA, audioB, videoA, videoB, afterA, afterB, peerA, peerB;
    Figures serverAudioA, serverAudioB, serverPeerA, serverPeerB; // the sound servers in the audio calls
    const std::string peerMissing = CallCost::PeerCall::unavailable();
    std::vector<double> bothAudio, bothVideo;
    for (int round = 0; round < g_rounds; ++round) {
        std::fprintf(stderr, "round %d: signed in, no call\n", round);
        measure(run, cpuA, cpuB, idleA, idleB);

        ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("mwButton.phone"));
        ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("dialInput"));
        a.xdotool({"key", "ctrl+a", "BackSpace"});
        a.type(ChatRun::Run::kBobPhone);
        ASSERT_TRUE(a.waitForText("dialInput", "2025550177")) << TwoPrograms::probes(a);
        ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("dialCall"));
        const int ringing = TwoPrograms::waitWindowShowing(b, "incomingCallAccept");
        ASSERT_NE(ringing, 0) << TwoPrograms::probes(b) << b.log();
        ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("incomingCallAccept", ringing));
        ASSERT_TRUE(a.waitUntil([&] { return run.bothLegsInOneRoom(); }, CallRun::kCallWait)) << a.log() << b.log();
        ASSERT_TRUE(run.waitSound([&] { return run.eachHearsTheOther(); }))
            << "B hears A " << run.soundB.share(run.soundA.tone) << ", A hears B " << run.soundA.share(run.soundB.tone);
        run.callScreenA = TwoPrograms::waitWindowShowing(a, "callMore");
        ASSERT_NE(run.callScreenA, 0) << TwoPrograms::probes(a);
        if (round == 0) run.grabBoth("cost_01_audio");
        std::fprintf(stderr, "round %d: audio call\n", round);
        if (speech) {
            speech->speak(run.soundA);
            speech->speak(run.soundB);
        }
        measure(run, cpuA, cpuB, audioA, audioB, {{&serverA, &serverAudioA}, {&serverB, &serverAudioB}});
        if (speech) {
            CallCost::SpeechMic::tone(run.soundA);
            CallCost::SpeechMic::tone(run.soundB);
        }
        bothAudio.push_back(audioA.cpu.back() + audioB.cpu.back());

        ASSERT_NO_FATAL_FAILURE(run.pressCallButton("Video", "video"));
        ASSERT_TRUE(run.waitBarsAtB(true, "cost_02_a_camera")) << "bar pixels on B " << run.lastBars;
        ASSERT_NO_FATAL_FAILURE(bTurnsCameraOn(run));
        ASSERT_TRUE(a.waitUntil([&] { return videoBothWays(run); }, CallRun::kCallWait))
            << "no video both ways\n" << TwoPrograms::probes(b) << ShareRun::tail(b.log());
        if (round == 0) run.grabBoth("cost_03_video");
        std::fprintf(stderr, "round %d: video call\n", round);
        measure(run, cpuA, cpuB, videoA, videoB);
        bothVideo.push_back(videoA.cpu.back() + videoB.cpu.back());

        // A leaves from its conference window; the call ends on both sides.
        const int conferenceA = TwoPrograms::waitWindowShowing(a, "confLeaveButton");
        ASSERT_NE(conferenceA, 0) << TwoPrograms::probes(a);
        ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("confLeaveButton", conferenceA));
        ASSERT_TRUE(a.waitUntil([&] { return run.inCall().empty() && run.callsOf(run.demoUser).empty(); },
                                CallRun::kCallWait));
        ASSERT_TRUE(a.waitUntil([&] { return TwoPrograms::windowShowing(a, "callHangup") == 0; }, CallRun::kCallWait));
        ASSERT_TRUE(b.waitUntil([&] { return TwoPrograms::windowShowing(b, "callHangup") == 0; }, CallRun::kCallWait));
        const auto ended = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(std::max(0, g_after - g_seconds)));
        std::fprintf(stderr, "round %d: after the call\n", round);
        measure(run, cpuA, cpuB, afterA, afterB);
        std::fprintf(stderr, "  %.0f s after the call: A %.1f MiB, B %.1f MiB\n",
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - ended).count(),
                     afterA.rss.back(), afterB.rss.back());
        if (round == 0) run.grabBoth("cost_04_after");

        if (!peerMissing.empty()) continue;
        std::fprintf(stderr, "round %d: the peer's audio call\n", round);
        CallCost::PeerCall peer(!g_rigTone, g_processing, g_peerComplexity);
        ASSERT_TRUE(peer.waitEstablished(std::chrono::seconds(30))) << peer.describe();
        if (speech) {
            ASSERT_TRUE(speech->load(peer.soundA) && speech->load(peer.soundB)) << "the peer's servers refused the speech";
            speech->speak(peer.soundA);
            speech->speak(peer.soundB);
        }
        const ProcessCpu cpuPeerA(peer.pidA()), cpuPeerB(peer.pidB());
        const ProcessCpu peerServerA(peer.soundA.pulse.pid()), peerServerB(peer.soundB.pulse.pid());
        span(Measured{{&cpuPeerA, &peerA}, {&cpuPeerB, &peerB}, {&peerServerA, &serverPeerA}, {&peerServerB, &serverPeerB}});
        std::fprintf(stderr, "  span: peer A %.2f %%, peer B %.2f %% (servers %.2f / %.2f %%), load %s\n",
                     peerA.cpu.back(), peerB.cpu.back(), serverPeerA.cpu.back(), serverPeerB.cpu.back(),
                     loadAverage().c_str());
    }

    std::printf("rounds=%d\nspan_seconds=%d\nafter_seconds=%d\nmicrophone_tone=%s\nmicrophone_audio=%s\n"
                "audio_processing=%s\n",
                g_rounds, g_seconds, g_after, g_rigTone ? "player" : "server", g_speech ? "speech" : "tone",
                g_processing ? "on" : "off");
    report("a_idle", idleA, true);
    report("b_idle", idleB, true);
    report("a_audio", audioA, true);
    report("b_audio", audioB, true);
    report("a_video", videoA, true);
    report("b_video", videoB, true);
    report("a_after", afterA, false);
    report("b_after", afterB, false);
    report("a_audio_server", serverAudioA, true);
    report("b_audio_server", serverAudioB, true);
    std::printf("both_audio_cpu_pct=%.2f\nboth_video_cpu_pct=%.2f\n", median(bothAudio), median(bothVideo));
    // The goals: a program's audio call <= 5 % of a core, its 1:1 video call <= 35 %, both ends of
    // the audio call together <= 3 %; a minute after the call within 10 MiB of the figure before.
    std::printf("goal_audio_cpu_pct=5\ngoal_video_cpu_pct=35\ngoal_both_audio_cpu_pct=3\ngoal_rss_growth_mib=10\n");
    // Against the figure before the first call (later floors follow a call).
    std::printf("a_rss_before_calls_mib=%.1f\nb_rss_before_calls_mib=%.1f\n", idleA.rss.front(), idleB.rss.front());
    std::printf("a_rss_growth_after_mib=%.1f\nb_rss_growth_after_mib=%.1f\n", median(afterA.rss) - idleA.rss.front(),
                median(afterB.rss) - idleB.rss.front());
    std::printf("a_rss_anon_growth_after_mib=%.1f\nb_rss_anon_growth_after_mib=%.1f\n",
                median(afterA.anon) - idleA.anon.front(), median(afterB.anon) - idleB.anon.front());
    if (peerMissing.empty()) {
        std::printf("opus_complexity=%d\npeer_opus_complexity=%d\n", kProgramComplexity, g_peerComplexity);
        report("peer_a_audio", peerA, true);
        report("peer_b_audio", peerB, true);
        report("peer_a_audio_server", serverPeerA, true);
        report("peer_b_audio_server", serverPeerB, true);
        // Above 1: the program costs more than the peer in the same call.
        std::printf("audio_cpu_ratio_a_to_peer=%.2f\naudio_cpu_ratio_b_to_peer=%.2f\n",
                    median(audioA.cpu) / median(peerA.cpu), median(audioB.cpu) / median(peerB.cpu));
    } else {
        std::printf("peer=absent (%s)\n", peerMissing.c_str());
    }
    std::printf("load_average_end=%s\n", loadAverage().c_str());
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) g_rounds = std::max(1, std::atoi(argv[i] + 9));
        if (std::strncmp(argv[i], "--seconds=", 10) == 0) g_seconds = std::max(1, std::atoi(argv[i] + 10));
        if (std::strncmp(argv[i], "--after=", 8) == 0) g_after = std::max(1, std::atoi(argv[i] + 8));
        if (std::strcmp(argv[i], "--rig-tone") == 0) g_rigTone = true;
        if (std::strcmp(argv[i], "--speech") == 0) g_speech = true;
        if (std::strcmp(argv[i], "--processing=off") == 0) g_processing = false;
        if (std::strncmp(argv[i], "--threads-from=", 15) == 0) g_threadsFrom = std::max(0.0, std::atof(argv[i] + 15));
        if (std::strncmp(argv[i], "--peer-complexity=", 18) == 0)
            g_peerComplexity = std::clamp(std::atoi(argv[i] + 18), 0, 10);
    }
    // The programs read these at start (their environment is this process's).
    if (!g_processing)
        for (const char* name : {"ZN_VOE_EC_DISABLE", "ZN_VOE_NS_DISABLE", "ZN_VOE_AGC_DISABLE"}) ::setenv(name, "1", 1);
    return RUN_ALL_TESTS();
}

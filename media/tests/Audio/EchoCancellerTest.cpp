#include "Media/Audio/Processing/EchoCanceller.h"

#include "Media/Audio/Processing/AudioBuffer.h"
#include "Media/Audio/Processing/AudioProcessingBuilder.h"
#include "Media/Audio/Resampler.h"
#include "Media/Audio/TraceLog.h"

#include "TestTone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <random>

namespace {

using namespace Media::Audio;
using namespace Media::Audio::Processing;

// A far-end 1 kHz tone with a little noise, a room that returns it 40 ms later at a third of its
// level into the microphone, and the processing module between the microphone and the sender.
struct EchoPath {
    explicit EchoPath(int rate) : rate(rate), delayBlocks(4) {}

    // Runs seconds of audio; returns the energies of the microphone and of the processed capture
    // over the last second.
    std::pair<double, double> run(AudioProcessing& apm, int seconds)
    {
        std::mt19937 gen(7);
        std::normal_distribution<double> noise(0, 300);
        double in = 0, out = 0;
        const int blocks = seconds * 100;
        for (int b = 0; b < blocks; ++b) {
            Frame far;
            EXPECT_TRUE(far.reset(rate, 1));
            auto fs = far.samples();
            for (size_t i = 0; i < fs.size(); ++i, ++n)
                fs[i] = int16_t(8000 * std::sin(2 * M_PI * 1000 * double(n) / rate) + noise(gen));
            EXPECT_EQ(apm.processReverseStream(far), kNoError);
            room.push_back(far);

            Frame mic;
            EXPECT_TRUE(mic.reset(rate, 1));
            if (room.size() > delayBlocks) {
                const Frame& echo = room.front();
                for (size_t i = 0; i < fs.size(); ++i) mic.samples()[i] = int16_t(echo.samples()[i] / 3);
                room.pop_front();
            }
            Frame heard = mic;
            EXPECT_EQ(apm.processStream(mic), kNoError);
            if (b >= blocks - 100) {
                for (size_t i = 0; i < fs.size(); ++i) {
                    in += double(heard.samples()[i]) * heard.samples()[i];
                    out += double(mic.samples()[i]) * mic.samples()[i];
                }
            }
        }
        return {in, out};
    }

    int rate;
    size_t delayBlocks;
    std::deque<Frame> room;
    long n = 0;
};

double energy(const Frame& f)
{
    double e = 0;
    for (int16_t s : f.samples()) e += double(s) * s;
    return e;
}

RefObj::Ptr<AudioProcessing> withCanceller()
{
    auto apm = AudioProcessingBuilder().create();
    AudioProcessing::Config config;
    config.echoCanceller.enabled = true;
    apm->applyConfig(config);
    return apm;
}

// Measured on this path after five seconds: 35 dB at 16 kHz, 38 dB at 32 and 48 kHz.
constexpr double kMinErleDb = 25.0;

double erleDb(double in, double out) { return 10 * std::log10(in / std::max(out, 1.0)); }

// The canceller in a room whose far end is white noise played block by block and whose microphone
// hears a played block at a third of its level.
struct NoiseRoom {
    NoiseRoom(int rate, unsigned seed) : canceller(rate), render(rate, 1), capture(rate, 1), gen(seed) {}

    // Plays the next block of the far end.
    void play()
    {
        played.emplace_back(render.frames());
        for (float& v : played.back()) v = float(std::nearbyint(noise(gen)));
        std::copy(played.back().begin(), played.back().end(), render.channel(0));
        canceller.analyzeRender(render);
    }
    // Captures the echo of played block source (silence when there is none yet) through the
    // canceller; returns the capture's energy before and after it.
    std::pair<double, double> record(std::optional<size_t> source)
    {
        float* m = capture.channel(0);
        for (size_t i = 0; i < capture.frames(); ++i) m[i] = source ? std::nearbyint(played[*source][i] / 3) : 0.0f;
        double in = 0, out = 0;
        for (size_t i = 0; i < capture.frames(); ++i) in += double(m[i]) * m[i];
        canceller.processCapture(capture, false);
        for (size_t i = 0; i < capture.frames(); ++i) out += double(m[i]) * m[i];
        return {in, out};
    }

    EchoCanceller canceller;
    AudioBuffer render, capture;
    std::mt19937 gen;
    std::normal_distribution<double> noise{0, 3000};
    std::vector<std::vector<float>> played;
};

TEST(EchoCancellerTest, RemovesTheEchoOfTheFarEndAtWideBandRates)
{
    for (int rate : {16000, 32000, 48000}) {
        SCOPED_TRACE(rate);
        auto apm = withCanceller();
        EchoPath path(rate);
        auto [in, out] = path.run(*apm, 5);
        const double erle = erleDb(in, out);
        EXPECT_GT(erle, kMinErleDb);
        AudioProcessing::Statistics stats = apm->statistics();
        ASSERT_TRUE(stats.echoReturnLossEnhancement.has_value());
        EXPECT_GT(*stats.echoReturnLossEnhancement, kMinErleDb);
        // The room attenuates by a third: 9.5 dB.
        EXPECT_NEAR(*stats.echoReturnLoss, 9.5, 1.0);
        EXPECT_NEAR(*stats.delayMs, 40, 2);
    }
}

TEST(EchoCancellerTest, RenderAtAnotherRateIsConvertedForTheCanceller)
{
    // The far end plays at 48 kHz; the microphone hears it at 16 kHz.
    auto apm = withCanceller();
    std::mt19937 gen(9);
    std::normal_distribution<double> noise(0, 300);
    Media::Audio::Resampler room;
    std::deque<Frame> delayed;
    long n = 0;
    double in = 0, out = 0;
    for (int b = 0; b < 500; ++b) {
        Frame far;
        ASSERT_TRUE(far.reset(48000, 1));
        for (int16_t& s : far.samples())
            s = int16_t(8000 * std::sin(2 * M_PI * 1000 * double(n++) / 48000) + noise(gen));
        ASSERT_EQ(apm->processReverseStream(far), kNoError);
        Frame heard;
        ASSERT_TRUE(heard.reset(16000, 1));
        ASSERT_TRUE(room.convert(far, heard));
        for (int16_t& s : heard.samples()) s = int16_t(s / 3);
        delayed.push_back(heard);
        Frame mic;
        ASSERT_TRUE(mic.reset(16000, 1));
        if (delayed.size() > 4) {
            mic = delayed.front();
            delayed.pop_front();
        }
        const Frame before = mic;
        ASSERT_EQ(apm->processStream(mic), kNoError);
        if (b >= 400) {
            in += energy(before);
            out += energy(mic);
        }
    }
    EXPECT_GT(erleDb(in, out), kMinErleDb);
}

// The canceller alone: a far end that talks, falls quiet and talks again through a room that
// returns it 40 ms later at a third of its level, and a near end that talks (300 Hz) while the far
// end is quiet.
TEST(EchoCancellerTest, FilterRestsWhileTheFarEndIsQuietAndResumesAdapted)
{
    constexpr int kRate = 16000;
    EchoCanceller canceller(kRate);
    ASSERT_TRUE(canceller.active());
    AudioBuffer render(kRate, 1), capture(kRate, 1);
    std::mt19937 gen(11);
    std::normal_distribution<double> noise(0, 300);
    std::uniform_int_distribution<int> hiss(-EchoCanceller::kQuietPeak, EchoCanceller::kQuietPeak);
    std::deque<std::vector<float>> room;
    long n = 0;
    float last = 0;
    // One block; returns the capture's energy before and after the canceller, and the step from
    // the previous block's last output sample to this block's first.
    struct Block {
        double in = 0, out = 0, step = 0;
    };
    auto block = [&](bool talking, double nearAmplitude) {
        float* r = render.channel(0);
        for (size_t i = 0; i < render.frames(); ++i)
            r[i] = talking ? float(8000 * std::sin(2 * M_PI * 1000 * double(n + long(i)) / kRate) + noise(gen))
                           : float(hiss(gen));
        canceller.analyzeRender(render);
        room.emplace_back(r, r + render.frames());
        float* c = capture.channel(0);
        std::fill(c, c + capture.frames(), 0.0f);
        if (room.size() > 4) {
            for (size_t i = 0; i < capture.frames(); ++i) c[i] = std::nearbyint(room.front()[i] / 3);
            room.pop_front();
        }
        for (size_t i = 0; i < capture.frames(); ++i, ++n)
            c[i] += std::nearbyint(float(nearAmplitude * std::sin(2 * M_PI * 300 * double(n) / kRate)));
        const std::vector<float> before(c, c + capture.frames());
        canceller.processCapture(capture, false);
        Block b;
        b.step = std::abs(c[0] - last);
        last = c[capture.frames() - 1];
        for (size_t i = 0; i < capture.frames(); ++i) {
            b.in += double(before[i]) * before[i];
            b.out += double(c[i]) * c[i];
        }
        return b;
    };
    // The near end's own largest step between samples, with room for the hiss.
    const double maxStep = 1.5 * 3000 * 2 * M_PI * 300 / kRate;

    for (int i = 0; i < 300; ++i) block(true, 0);
    const size_t filtered = canceller.filteredBlocks();
    EXPECT_EQ(filtered, 300u);
    EXPECT_EQ(canceller.bypassedBlocks(), 0u);

    // Quiet far end with the near end talking: the filter runs until its own estimates have
    // settled, then rests; its DC notch goes on, so the switch makes no click. (The output lags
    // by one block: the block that completes the first resting filter block gives its first half.)
    for (int i = 0; i < 300; ++i) {
        const size_t bypassed = canceller.bypassedBlocks();
        const Block b = block(false, 3000);
        if (canceller.bypassedBlocks() > 0 && bypassed == 0) {
            EXPECT_LT(b.step, maxStep) << "into the rest";
        }
    }
    const size_t restedAfter = canceller.filteredBlocks() - filtered;
    EXPECT_EQ(restedAfter, size_t(EchoCanceller::kQuietMsBeforeRest / 10));
    EXPECT_EQ(canceller.bypassedBlocks(), 300u - restedAfter);

    // The far end talks again: the filter runs on every block, with no click, and still holds the room.
    double in = 0, out = 0;
    bool resumed = false;
    for (int i = 0; i < 50; ++i) {
        const size_t ran = canceller.filteredBlocks();
        const Block b = block(true, 0);
        if (!resumed && canceller.filteredBlocks() > ran) {
            resumed = true;
            EXPECT_LT(b.step, maxStep) << "out of the rest";
        }
        if (i >= 10) {
            in += b.in;
            out += b.out;
        }
    }
    EXPECT_EQ(canceller.filteredBlocks(), filtered + restedAfter + 50);
    EXPECT_EQ(canceller.bypassedBlocks(), 300u - restedAfter);
    EXPECT_GT(erleDb(in, out), kMinErleDb);
}

// Playout that goes on while capture stops (the send stream made again), or that starts before
// capture: the blocks played meanwhile are not paired with the capture that resumes, so the far
// end still leads the echo by the room's 40 ms and the filter cancels it (a queue grown by the gap,
// up to 200 ms, left the echo ahead of its far end for the rest of the call). Capture may resume
// with a few blocks at once, as a device hands over what it recorded while it started.
TEST(EchoCancellerTest, PlayoutWithoutCaptureDoesNotShiftTheFarEndAgainstTheEcho)
{
    constexpr int kRate = 16000;
    struct Case {
        int adaptBlocks, gapBlocks, resumeBurst;
    };
    for (const Case c : {Case{300, 30, 1}, Case{0, 30, 1}, Case{300, 8, 1}, Case{300, 30, 3}, Case{0, 30, 3}}) {
        SCOPED_TRACE(testing::Message() << c.adaptBlocks << " blocks, then " << c.gapBlocks
                                        << " without capture, resumed with " << c.resumeBurst << " at once");
        NoiseRoom room(kRate, 13);
        // The echo of the oldest block played more than four blocks ago that no capture heard yet.
        size_t heard = 0;
        auto echoDue = [&] { return room.played.size() - heard > 4; };
        auto record = [&] { return room.record(echoDue() ? std::optional(heard++) : std::nullopt); };
        auto block = [&] {
            room.play();
            return record();
        };
        for (int i = 0; i < c.adaptBlocks; ++i) block();
        for (int i = 0; i < c.gapBlocks; ++i) {
            room.play(); // the room's echo of it reaches no capture
            if (echoDue()) ++heard;
        }
        for (int i = 0; i < c.resumeBurst; ++i) room.play();
        for (int i = 0; i < c.resumeBurst; ++i) record();
        double in = 0, out = 0;
        for (int i = 0; i < 500; ++i) {
            const auto [blockIn, blockOut] = block();
            if (i >= 400) {
                in += blockIn;
                out += blockOut;
            }
        }
        EXPECT_GT(erleDb(in, out), kMinErleDb);
    }
}

// A loaded machine hands the blocks over late and then all at once: the capture thread falls up to
// 80 ms behind and catches up in a burst, or the playout thread does while capture goes on. Every
// capture block still holds the echo of the far end played 40 ms before it, so the far end must
// stay paired with it: before, a capture burst after more than 40 ms dropped the far end played
// meanwhile, and a capture that found no far end queued took silence and left the block it missed
// to the next capture, each shifting the far end against the echo for the rest of the call.
TEST(EchoCancellerTest, FarEndStaysAlignedWhenBlocksArriveInBursts)
{
    constexpr int kRate = 16000;
    struct Case {
        const char* what;
        int lateCapture, latePlayout; // blocks the thread falls behind before it catches up
    };
    for (const Case c : {Case{"capture 80 ms late", 8, 0}, Case{"capture 50 ms late", 5, 0},
                         Case{"playout 30 ms late", 0, 3}, Case{"both", 6, 3}}) {
        SCOPED_TRACE(c.what);
        // The room: capture block t holds the echo of the far end played in block t - 4.
        NoiseRoom room(kRate, 17);
        auto play = [&] { room.play(); };
        size_t captured = 0;
        double in = 0, out = 0;
        auto record = [&](bool measure) {
            const auto [blockIn, blockOut] = room.record(captured >= 4 ? std::optional(captured - 4) : std::nullopt);
            ++captured;
            if (measure) {
                in += blockIn;
                out += blockOut;
            }
        };
        for (int t = 0; t < 300; ++t) {
            play();
            record(false);
        }
        // Ten rounds of late threads, each followed by a second of steady blocks; the echo removed
        // is summed over the second half of each second.
        for (int round = 0; round < 10; ++round) {
            for (int b = 0; b < c.lateCapture; ++b) play();
            for (int b = 0; b < c.lateCapture; ++b) record(false);
            for (int b = 0; b < c.latePlayout; ++b) record(false);
            for (int b = 0; b < c.latePlayout; ++b) play();
            for (int t = 0; t < 100; ++t) {
                play();
                record(t >= 50);
            }
        }
        EXPECT_GT(erleDb(in, out), kMinErleDb);
    }
}

// Playout that started a few blocks before capture leaves the render queue standing that deep. When
// the device's delays are shorter than the queue, each capture block would meet its echo's far end
// only later; the queue is cut to the delay and the echo is cancelled. A queue within the delay is
// left alone.
TEST(EchoCancellerTest, ARenderQueueDeeperThanTheBufferDelayIsCutToIt)
{
    constexpr int kRate = 16000;
    struct Case {
        int delayBlocks;       // capture block t holds the echo of the far end handed over in t - delayBlocks
        size_t realignments;
    };
    for (const Case c : {Case{1, 1}, Case{4, 0}}) {
        SCOPED_TRACE(c.delayBlocks);
        NoiseRoom room(kRate, 23);
        for (int b = 0; b < 3; ++b) room.play();
        double in = 0, out = 0;
        for (int t = 0; t < 500; ++t) {
            room.play();
            const size_t newest = room.played.size() - 1;
            room.canceller.setAudioBufferDelay(c.delayBlocks * 10);
            const size_t lag = size_t(c.delayBlocks);
            const auto [blockIn, blockOut] = room.record(newest >= lag ? std::optional(newest - lag) : std::nullopt);
            if (t < 400) continue;
            in += blockIn;
            out += blockOut;
        }
        EXPECT_GT(erleDb(in, out), kMinErleDb);
        EXPECT_EQ(room.canceller.realignments(), c.realignments);
    }
}

// The filter runs on 20 ms blocks: each 10 ms block goes out one block later, silence before the
// first. Without a far end nothing is cancelled, so each block goes out through the DC notch alone;
// its amplitude steps from block to block, so a block sent in the wrong place shows. The peak is
// taken over the second half of each block, after the notch's answer to the step has faded.
TEST(EchoCancellerTest, TheCaptureGoesOutOneBlockLater)
{
    EchoCanceller canceller(16000);
    AudioBuffer capture(16000, 1);
    auto amplitude = [](int b) { return 2000.0 * (1 + b % 3); };
    for (int b = 0; b < 30; ++b) {
        float* c = capture.channel(0);
        // 1 kHz: every 16th sample from the 4th is a peak.
        for (size_t i = 0; i < capture.frames(); ++i)
            c[i] = std::nearbyint(float(amplitude(b) * std::sin(2 * M_PI * 1000 * double(b * 160 + long(i)) / 16000)));
        canceller.processCapture(capture, false);
        float peak = 0;
        for (size_t i = capture.frames() / 2; i < capture.frames(); ++i) peak = std::max(peak, std::abs(c[i]));
        if (b == 0)
            EXPECT_EQ(peak, 0.0f);
        else
            EXPECT_NEAR(peak, amplitude(b - 1), 0.03 * amplitude(b - 1)) << "block " << b;
    }
}

TEST(EchoCancellerTest, WithoutPlayoutTheFilterRestsAfterTheQuietTime)
{
    EchoCanceller canceller(16000);
    AudioBuffer capture(16000, 1);
    const size_t quietBlocks = size_t(EchoCanceller::kQuietMsBeforeRest / 10);
    for (size_t b = 0; b < quietBlocks + 50; ++b) {
        for (size_t i = 0; i < capture.frames(); ++i)
            capture.channel(0)[i] = std::nearbyint(float(3000 * std::sin(2 * M_PI * 300 * double(b * 160 + i) / 16000)));
        canceller.processCapture(capture, false);
    }
    EXPECT_EQ(canceller.filteredBlocks(), quietBlocks);
    EXPECT_EQ(canceller.bypassedBlocks(), 50u);
}

class DelayLines final : public TraceSink {
public:
    void onMessage(const std::string& text) override { count(text); }
    void onMessage(const std::string& text, TraceSeverity) override { count(text); }
    void onMessage(const std::string& text, TraceSeverity, const char*) override { count(text); }
    int lines = 0;

private:
    void count(const std::string& text) { lines += text.find("audio buffer delay") != std::string::npos ? 1 : 0; }
};

TEST(EchoCancellerTest, TheBufferDelayThatComesWithEveryBlockIsLoggedWhenItChanges)
{
    EchoCanceller canceller(16000);
    DelayLines sink;
    TraceLog::addSink(&sink, TraceSeverity::Sensitive);
    for (int delay : {40, 40, 40, 50, 50, 40}) canceller.setAudioBufferDelay(delay);
    TraceLog::removeSink(&sink);
    EXPECT_EQ(sink.lines, 3);
}

TEST(EchoCancellerTest, NarrowBandCaptureIsLeftAlone)
{
    auto apm = withCanceller();
    EchoPath path(8000);
    auto [in, out] = path.run(*apm, 1);
    EXPECT_DOUBLE_EQ(in, out);
    EchoCanceller canceller(8000);
    EXPECT_FALSE(canceller.active());
    EchoControl::Metrics m = canceller.metrics();
    EXPECT_EQ(m.echoReturnLossEnhancement, 0);
    EXPECT_EQ(m.delayMs, 0);
}

TEST(EchoCancellerTest, SwitchedOffPassesTheEchoThrough)
{
    auto apm = AudioProcessingBuilder().create();
    EchoPath path(16000);
    auto [in, out] = path.run(*apm, 1);
    EXPECT_DOUBLE_EQ(in, out);
    EXPECT_FALSE(apm->statistics().echoReturnLossEnhancement.has_value());
}

// A party on hold: its microphone hears its own voice (a 1.5 kHz tone) and nothing of the far end,
// so there is no echo to cancel. The far end speaks (1 kHz), falls silent for four seconds and
// starts again loud with two voices (1 and 2 kHz) whose frames now and then miss, as a call merged
// into a bridge's mix does. No block of the processed capture may come out louder than the
// microphone's (before, the filter adapted on the far end's noise made a block 18 dB louder).
TEST(EchoCancellerTest, ACaptureWithoutEchoIsNeverMadeLouderWhenTheFarEndStartsLoudAfterSilence)
{
    constexpr int kRate = 16000;
    EchoCanceller canceller(kRate);
    AudioBuffer far(kRate, 1), mic(kRate, 1);
    std::mt19937 gen(11);
    std::normal_distribution<double> noise(0, 30);
    std::uniform_int_distribution<int> missing(0, 3);
    long n = 0, voice = 0;
    double worstDb = -100;
    int worstBlock = -1;
    for (int b = 0; b < 1500; ++b) {
        const bool talking = b < 200, held = b >= 200 && b < 600;
        const bool gap = !talking && !held && missing(gen) == 0;
        for (size_t i = 0; i < far.frames(); ++i, ++n) {
            const double t = double(n) / kRate;
            double f = 0;
            if (talking) f = 3000 * std::sin(2 * M_PI * 1000 * t);
            if (!talking && !held && !gap) {
                const double v = double(voice++) / kRate;
                f = 6000 * (std::sin(2 * M_PI * 1000 * v) + std::sin(2 * M_PI * 2000 * v));
            }
            far.channel(0)[i] = float(held ? 0.0 : f + noise(gen));
            mic.channel(0)[i] = float(std::round(3000 * std::sin(2 * M_PI * 1500 * t)));
        }
        canceller.analyzeRender(far);
        double before = 0, after = 0;
        for (size_t i = 0; i < mic.frames(); ++i) before += double(mic.channel(0)[i]) * mic.channel(0)[i];
        canceller.processCapture(mic, false);
        for (size_t i = 0; i < mic.frames(); ++i) after += double(mic.channel(0)[i]) * mic.channel(0)[i];
        const double db = 10 * std::log10(after / before);
        if (db > worstDb) {
            worstDb = db;
            worstBlock = b;
        }
    }
    EXPECT_LE(worstDb, 0.0) << "block " << worstBlock;
}

// Three parties in a conference, none with an echo in its microphone (each hears only its own
// tone): each far end is the other two parties' sends of 60 to 80 ms before (a round trip through
// the bridge) with a little noise, and party 1's far end is silent for four seconds (on hold)
// before it starts again. What each party sends stays its own voice: before, the filters' output
// leaked the far ends in, the leaks came back in the others' far ends and each filter cancelled
// its party's own voice against them, until a send carried more of the others than of itself.
TEST(EchoCancellerTest, ThreePartiesWithoutEchoInAConferenceEachSendOnlyTheirOwnVoice)
{
    constexpr int kRate = 16000;
    const double tones[3] = {1000, 1500, 2000};
    std::vector<std::unique_ptr<EchoCanceller>> cancellers;
    for (int p = 0; p < 3; ++p) cancellers.push_back(std::make_unique<EchoCanceller>(kRate));
    std::mt19937 gen(12);
    std::normal_distribution<double> noise(0, 20);
    std::uniform_int_distribution<int> jitter(0, 2);
    std::deque<std::vector<float>> sent[3];
    std::vector<int16_t> window[3];
    double worstForeign = 0;
    long n = 0;
    for (int b = 0; b < 1500; ++b, n += kRate / 100) {
        std::vector<float> now[3];
        for (int p = 0; p < 3; ++p) {
            AudioBuffer far(kRate, 1), mic(kRate, 1);
            const bool held = p == 1 && b >= 200 && b < 600;
            for (size_t i = 0; i < far.frames(); ++i) far.channel(0)[i] = float(noise(gen));
            for (int q = 0; q < 3; ++q) {
                const size_t lag = 6 + size_t(jitter(gen));
                if (q == p || held || sent[q].size() <= lag) continue;
                const std::vector<float>& s = sent[q][sent[q].size() - 1 - lag];
                for (size_t i = 0; i < far.frames(); ++i) far.channel(0)[i] += s[i];
            }
            for (size_t i = 0; i < mic.frames(); ++i)
                mic.channel(0)[i] =
                    float(std::round(4000 * std::sin(2 * M_PI * tones[p] * double(n + long(i)) / kRate)));
            cancellers[p]->analyzeRender(far);
            cancellers[p]->processCapture(mic, false);
            now[p].assign(mic.channel(0), mic.channel(0) + mic.frames());
            for (float v : now[p]) window[p].push_back(int16_t(v));
            if (window[p].size() == 1600) {
                for (int q = 0; q < 3; ++q)
                    if (q != p) worstForeign = std::max(worstForeign, MediaTest::toneShare(window[p], kRate, tones[q]));
                window[p].clear();
            }
        }
        for (int p = 0; p < 3; ++p) {
            sent[p].push_back(now[p]);
            if (sent[p].size() > 10) sent[p].pop_front();
        }
    }
    EXPECT_LT(worstForeign, 0.05);
}

// A microphone with a DC offset (as some capture devices have) hears its own voice (1.5 kHz) and
// no echo; the far end is only noise for four seconds, then talks loud (1 and 2 kHz) with frames
// now and then missing. The filter's notch takes the offset out, which is no cancelling: weighed
// against the microphone's raw block it looked like 6 dB taken out, so the filter's output went
// on with what it made of the far end (half as strong as the party's own voice).
TEST(EchoCancellerTest, AMicrophoneOffsetIsNotTakenForCancelling)
{
    constexpr int kRate = 16000;
    EchoCanceller canceller(kRate);
    AudioBuffer far(kRate, 1), mic(kRate, 1);
    std::mt19937 gen(13);
    std::normal_distribution<double> noise(0, 30);
    std::uniform_int_distribution<int> missing(0, 3);
    std::vector<int16_t> window;
    double worstForeign = 0;
    long n = 0;
    for (int b = 0; b < 1000; ++b) {
        const bool talking = b >= 400 && missing(gen) != 0;
        for (size_t i = 0; i < far.frames(); ++i, ++n) {
            const double t = double(n) / kRate;
            far.channel(0)[i] = float(
                (talking ? 6000 * (std::sin(2 * M_PI * 1000 * t) + std::sin(2 * M_PI * 2000 * t)) : 0) + noise(gen));
            mic.channel(0)[i] = float(std::round(6000 + 3000 * std::sin(2 * M_PI * 1500 * t)));
        }
        canceller.analyzeRender(far);
        canceller.processCapture(mic, false);
        for (size_t i = 0; i < mic.frames(); ++i) window.push_back(int16_t(mic.channel(0)[i]));
        if (window.size() == 1600) {
            // After the first second, once the notch has taken the offset out.
            const double own = MediaTest::toneShare(window, kRate, 1500);
            if (b >= 100)
                for (double hz : {1000.0, 2000.0})
                    worstForeign = std::max(worstForeign, MediaTest::toneShare(window, kRate, hz) / own);
            window.clear();
        }
    }
    EXPECT_LT(worstForeign, 0.05);
}

} // namespace


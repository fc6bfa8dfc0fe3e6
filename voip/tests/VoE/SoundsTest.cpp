// Sounds: the resampler and its ring (rates, limits and their texts), the file source's rate
// switching, end and loop, and the player's end and loop on a fake speaker.
#include "../VoESupport/VoEFixture.h"

#include "VoE/CustomAudioTransport.h"
#include "VoE/FileSource.h"
#include "VoE/Player.h"
#include "VoE/WebRTCResampler.h"

#include "TestSupport/WaitFor.h"

using namespace qv::VoE;
using TestSupport::waitFor;

namespace {

// Tries one combination on a fresh resampler. An empty string means it was accepted; otherwise the
// text is built from the error and the same four arguments.
std::string initError(uint32_t inRate, uint32_t inCh, uint32_t outRate, uint32_t outCh)
{
    WebRTCResampler r;
    auto ready = r.init(inRate, inCh, outRate, outCh);
    return ready ? std::string() : WebRTCResampler::failureText(ready.error(), inRate, inCh, outRate, outCh);
}

TEST(VoEResamplerTest, RatesChannelsAndTheirTexts)
{
    // Each refused row has a single bad value, so it reaches one check alone. The texts are
    // compared whole, spelling included, so a change in failureText needs the same change here.
    const std::vector<std::tuple<uint32_t, uint32_t, uint32_t, uint32_t, std::string>> cases = {
        {22050, 1, 48000, 1, "unsupported input frame rate 22050"},
        {16000, 1, 11025, 1, "unsopported output frame rate 11025"},
        {16000, 3, 48000, 1, "unsupported input channels 3"},
        {16000, 1, 48000, 5, "unsupported output channels 5"},
        {96000, 4, 8000, 2, ""},
    };
    for (const auto& [inRate, inCh, outRate, outCh, text] : cases)
        EXPECT_EQ(initError(inRate, inCh, outRate, outCh), text) << inRate << "/" << inCh;

    WebRTCResampler r;
    ASSERT_TRUE(r.init(44100, 1, 48000, 1));
    // Ten milliseconds at 44100 Hz are 441 samples. The write limit is two such frames, 882, and
    // the ring of 1024 has room for them.
    EXPECT_EQ(r.inputFrameLength(), 441u);
    EXPECT_EQ(r.ringCapacity(), 1024u);
    EXPECT_EQ(r.writeLimit(), 882);
}

TEST(VoEResamplerTest, FramesOfTenMillisecondsAndTheWriteLimit)
{
    TestSupport::LogCapture log;
    WebRTCResampler r;
    ASSERT_TRUE(r.init(16000, 1, 48000, 1));
    const auto in = MediaTest::tone(1000, 16000, 160);
    // 100 samples are short of the 160 that make a frame at 16 kHz; the 60 written next complete
    // it. Only the counts matter here, not that the tone starts over.
    r.write(in.data(), 100);
    EXPECT_FALSE(r.process()); // fewer than one input frame: kept
    EXPECT_EQ(r.buffered(), 100u);
    r.write(in.data(), 60);
    ASSERT_TRUE(r.process());
    EXPECT_EQ(r.samplesPerChannel(), 480u);
    // size() counts bytes: 480 samples of one channel at two bytes each.
    EXPECT_EQ(r.size(), 960u);
    // One sample above the limit of two input frames, 2 * 160 = 320. Such a write is refused whole
    // and nothing of it stays buffered.
    std::vector<int16_t> big(321, 1);
    r.write(big.data(), 321);
    EXPECT_TRUE(log.has("AudioRingBuffer::write() trying to write more than buffer capacity (320/321)"));
    EXPECT_EQ(r.buffered(), 0u);
    // A write that does not fit drops what was buffered first.
    r.write(big.data(), 320);
    // 320 + 300 would exceed the limit of 320, so the older 320 samples go and only the new 300
    // remain.
    r.write(big.data(), 300);
    EXPECT_EQ(r.buffered(), 300u);
}

TEST(VoEResamplerTest, DownMixingAveragesAsTheMediaLibraryDoes)
{
    struct Case {
        uint32_t inCh, outCh;
        std::vector<int16_t> in, out; // one sample of every channel
    };
    // The averages round down, not towards zero: (-3 + 0) / 2 is -1.5 and gives -2, (-100 - 195) /
    // 2 is -147.5 and gives -148, and all four sum to -298, where a quarter is -74.5 and gives
    // -75. The negative odd sums are there to catch a plain integer division.
    const std::vector<Case> cases = {
        {4, 2, {-3, 0, -100, -195}, {-2, -148}}, // the pairs (0, 1) and (2, 3)
        {4, 1, {-3, 0, -100, -195}, {-75}},
        {2, 1, {-3, 0}, {-2}},
        {1, 2, {7}, {7, 7}},
    };
    for (const auto& c : cases) {
        WebRTCResampler r;
        // Equal input and output rates leave the channel mixing as the only change, so the samples
        // can be compared exactly.
        ASSERT_TRUE(r.init(16000, c.inCh, 16000, c.outCh));
        std::vector<int16_t> frame;
        for (int i = 0; i < 160; ++i) frame.insert(frame.end(), c.in.begin(), c.in.end());
        // The count is per channel: 160 stands for 160 * inCh interleaved values in the vector.
        r.write(frame.data(), 160);
        ASSERT_TRUE(r.process());
        ASSERT_EQ(r.size(), 160u * c.outCh * 2);
        for (size_t i = 0; i < size_t(160) * c.outCh; ++i)
            ASSERT_EQ(r.data()[i], c.out[i % c.outCh]) << c.inCh << " -> " << c.outCh << " at " << i;
    }
}

// The stream's output runs on without a hole: after the filter's leading delay no frame ends in
// silence while the tone goes on.
TEST(VoEResamplerTest, ATonesOutputHasNoSilentGapAfterItStarts)
{
    for (uint32_t inRate : {8000u, 16000u, 44100u}) {
        WebRTCResampler r;
        ASSERT_TRUE(r.init(inRate, 1, 48000, 1));
        const uint32_t n = inRate / 100;
        const auto in = MediaTest::tone(1000, static_cast<int>(inRate), size_t(n) * 4);
        std::vector<int16_t> out;
        for (int f = 0; f < 4; ++f) {
            r.write(in.data() + size_t(f) * n, static_cast<int32_t>(n));
            ASSERT_TRUE(r.process());
            out.insert(out.end(), r.data(), r.data() + r.samplesPerChannel());
        }
        // Skips the zeros of the filter's delay, which must stay under one output frame of 480
        // samples.
        size_t start = 0;
        while (start < out.size() && out[start] == 0) ++start;
        // Finds the longest stretch of zero samples; a non-zero sample sets the running count back
        // to 0.
        size_t run = 0, longest = 0;
        for (size_t i = start; i < out.size(); ++i) {
            run = out[i] == 0 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        EXPECT_LT(start, 480u) << inRate;
        // A 1 kHz tone at 48 kHz crosses zero every 24 samples, so a stray zero or two is natural,
        // while a missing piece of a frame would give a longer run.
        EXPECT_LE(longest, 2u) << inRate << " Hz: silent samples inside the tone";
    }
}

TEST(VoEFileSourceTest, FollowsTheMixersRateAndEndsOnceOrLoops)
{
    TestSupport::TempDir dir;
    // 50 ms at 16 kHz make five frames of 160 samples, the number the request counts below rely
    // on.
    const std::string path = VoETest::writeToneWav(dir, "s.wav", 16000, 50);
    int ends = 0;
    auto once = FileSource::create(3, path, false);
    // Counts only reports that carry the source's own id, so a report with a wrong id would leave
    // the counter at 0.
    once->setEndReport([&](int32_t id, std::shared_ptr<FileSource>) { ends += id == 3; });
    Media::Audio::Frame f;
    using Kind = Media::Audio::Mixer::AudioMixer::Source::FrameKind;
    EXPECT_EQ(once->getAudioFrame(16000, f), Kind::Normal);
    // The resampler exists only while the mixer asks for a rate other than the file's: none at
    // 16000, one at 48000 and 32000, and none again after the return to 16000.
    EXPECT_FALSE(once->hasResampler());
    EXPECT_EQ(f.samplesPerChannel(), 160u);
    EXPECT_EQ(once->getAudioFrame(48000, f), Kind::Normal);
    EXPECT_TRUE(once->hasResampler());
    EXPECT_EQ(f.sampleRate(), 48000);
    EXPECT_EQ(f.samplesPerChannel(), 480u);
    EXPECT_EQ(once->getAudioFrame(32000, f), Kind::Normal);
    EXPECT_EQ(f.samplesPerChannel(), 320u);
    EXPECT_EQ(once->getAudioFrame(16000, f), Kind::Normal);
    EXPECT_FALSE(once->hasResampler());
    // Four of the five frames have been asked for, so five more requests are sure to run past the
    // end.
    for (int i = 0; i < 5; ++i) once->getAudioFrame(16000, f);
    EXPECT_TRUE(once->isFinished());
    EXPECT_EQ(ends, 1);
    // A finished source keeps answering with muted frames and does not report its end again.
    EXPECT_EQ(once->getAudioFrame(16000, f), Kind::Muted);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(once->getLevel(), 0);

    auto loop = FileSource::create(4, path, true);
    loop->setEndReport([&](int32_t, std::shared_ptr<FileSource>) { ++ends; });
    int muted = 0;
    for (int i = 0; i < 30; ++i) muted += loop->getAudioFrame(16000, f) == Kind::Muted;
    EXPECT_FALSE(loop->isFinished());
    // One round is five sounding frames and a muted one, so 30 requests make 30 / 6 = 5 rounds.
    EXPECT_EQ(muted, 5); // one muted frame between repetitions (5 frames each)
    // The one report is still that of the first source: a looping source does not report its
    // repetitions as an end.
    EXPECT_EQ(ends, 1);
}

// What the audio state's transport is handed.
class NextTransport final : public Media::Audio::AudioTransport {
public:
    int32_t recordedDataAvailable(const int16_t* samples, size_t perChannel, size_t, size_t channels, uint32_t rate,
                                  uint32_t, int32_t, uint32_t level, bool, uint32_t& newLevel) override
    {
        got.assign(samples, samples + perChannel * channels);
        gotChannels = channels;
        gotRate = rate;
        // The raised level and the unusual return value let the test see that the wrapper hands
        // both back from here and does not make up its own.
        newLevel = level + 1;
        return 7;
    }
    int32_t needMorePlayData(size_t, size_t, size_t, uint32_t, int16_t*, size_t& out, int64_t*, int64_t*) override
    {
        out = 0;
        return 0;
    }
    void pullRenderData(int, int, size_t, size_t, int16_t*, int64_t*, int64_t*) override {}
    std::vector<int16_t> got;
    size_t gotChannels = 0;
    uint32_t gotRate = 0;
};

TEST(VoECustomAudioTransportTest, AStereoCaptureBlockPassesOnUnchanged)
{
    NextTransport next;
    CustomAudioTransport transport(nullptr, nullptr, &next);
    std::vector<int16_t> block(480 * 2);
    // The values run from -700 to 2177 and neighbours differ, so swapped channels or a down-mix
    // would show in the comparison.
    for (size_t i = 0; i < block.size(); ++i) block[i] = int16_t(i * 3 - 700);
    uint32_t newLevel = 0;
    EXPECT_EQ(transport.recordedDataAvailable(block.data(), 480, 2, 2, 48000, 20, 0, 100, false, newLevel), 7);
    EXPECT_EQ(next.got, block);
    EXPECT_EQ(next.gotChannels, 2u);
    EXPECT_EQ(next.gotRate, 48000u);
    EXPECT_EQ(newLevel, 101u);
}

class VoEPlayerTest : public VoETest::EngineFixture {};

TEST_F(VoEPlayerTest, APlayerThatReachesTheEndStopsAndALoopingOneKeepsPlaying)
{
    TestSupport::TempDir dir;
    const std::string shortWav = VoETest::writeToneWav(dir, "short.wav", 16000, 300);
    auto engine = start();
    auto once = std::make_shared<Player>();
    once->setPlayoutDevice("fake-speaker");
    // play() returns an optional error text; an empty one means the request was accepted.
    EXPECT_FALSE(once->play(shortWav, false, 2.0f).has_value());
    // The end is noticed on another thread, so the test waits for the log line before it looks at
    // the player's state.
    ASSERT_TRUE(waitFor([&] { return log.countContaining(") has stopped playing") == 1; }));
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->getOutputLevel(), 0);
    EXPECT_EQ(log.countContaining("volume_scaling=2"), 1u);

    auto fake = VoETest::fakeWithTone(1000);
    // Pushed before the next playback, which then runs on this fake, so the test can read how much
    // was played.
    modules.push(fake);
    auto looping = std::make_shared<Player>();
    looping->setPlayoutDevice("fake-speaker");
    // The file lasts 300 ms, 14400 samples at 48 kHz. The wait below asks for more than 43200,
    // which a single pass cannot reach.
    EXPECT_FALSE(looping->play(shortWav, true, 1.0f).has_value());
    // Three times the file's length played out, still playing.
    ASSERT_TRUE(waitFor([&] { return fake->playedAvailable() > 3 * 48000 * 300 / 1000; }));
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_TRUE(waitFor([&] { return looping->getOutputLevel() > 0; }));
    looping->stop();
    EXPECT_FALSE(looping->isPlaying());
    // The count is still the one from the first player: an explicit stop() does not write the line
    // that marks a sound's own end.
    EXPECT_EQ(log.countContaining(") has stopped playing"), 1u);

    auto wrong = std::make_shared<Player>();
    wrong->setPlayoutDevice("nope");
    EXPECT_FALSE(wrong->play(shortWav, false, 1.0f).has_value()); // logged, not failed
    EXPECT_EQ(log.countContaining(") can't start playout: device(nope) is out of range"), 1u);
    EXPECT_FALSE(wrong->isPlaying());
    // Unlike the unknown device above, a missing file is handed back to the caller as an error
    // text.
    EXPECT_EQ(wrong->play(dir.file("none.wav"), false, 1.0f), "File(" + dir.file("none.wav") + ") doesn't exist");
}

TEST_F(VoEPlayerTest, ASecondPlayTakesThePlaceOfTheFirst)
{
    TestSupport::TempDir dir;
    const std::string looping = VoETest::writeToneWav(dir, "looping.wav", 16000, 300);
    const std::string once = VoETest::writeToneWav(dir, "once.wav", 16000, 300, 880.0);
    auto engine = start();
    auto fake = VoETest::fakeWithTone(1000);
    modules.push(fake);
    auto p = std::make_shared<Player>();
    p->setPlayoutDevice("fake-speaker");
    // The first sound loops and would not end by itself, so the end awaited below can only be that
    // of the second.
    ASSERT_FALSE(p->play(looping, true, 1.0f).has_value());
    // Waits until the first sound is really playing, so that the second play() replaces a running
    // playback.
    ASSERT_TRUE(waitFor([&] { return fake->playedAvailable() > 0; }));
    ASSERT_FALSE(p->play(once, false, 1.0f).has_value());
    // The first file left the mixer (the playout thread reads the second one alone), and the
    // second one's end ends the playback.
    const size_t before = fake->playedAvailable();
    ASSERT_TRUE(waitFor([&] { return fake->playedAvailable() > before; }));
    ASSERT_TRUE(waitFor([&] { return log.countContaining(") has stopped playing") == 1; }));
    EXPECT_FALSE(p->isPlaying());
    // Both calls log a start, yet only one stop was logged: replacing a sound does not count as
    // its end.
    EXPECT_EQ(log.countContaining(") starts playing file("), 2u);
}

TEST_F(VoEPlayerTest, RecordingReportsTheMicrophoneLevel)
{
    auto engine = start();
    auto p = std::make_shared<Player>();
    EXPECT_EQ(p->getInputLevel(), 0);
    p->setRecordingDevice("fake-microphone");
    EXPECT_FALSE(p->record().has_value());
    // Asking again while recording is accepted as well and reports no error.
    EXPECT_FALSE(p->record().has_value());
    // The level comes from captured audio that arrives on its own time, so it is polled; after
    // stop() it must read 0 at once and not keep its last value.
    EXPECT_TRUE(waitFor([&] { return p->getInputLevel() > 0; }));
    p->stop();
    EXPECT_EQ(p->getInputLevel(), 0);
}

} // namespace

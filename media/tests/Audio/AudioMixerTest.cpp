/*
 * Pulls frames through the mixer and through WAV sources and checks samples, rates and frame
 * kinds. The test sources generate at their own fixed rate whatever they are asked for and note
 * the request, which shows what the mixer wanted. Sources are handed over by address and stay
 * owned by the test. The WAV tests write short files to a temporary directory and count blocks of
 * 10 ms, since the end of a file and the gap between loops show up as whole muted blocks.
 */
#include "Media/Audio/Mixer/AudioMixer.h"

#include "Media/Audio/Mixer/WavFileSource.h"
#include "WavBytes.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

using namespace Media::Audio;
using namespace Media::Audio::Mixer;

// A source of a constant value or a sine at a fixed rate and channel count.
class TestSource final : public AudioMixer::Source {
public:
    TestSource(int rate, int channels, int16_t value, double hz = 0)
        : m_rate(rate), m_channels(channels), m_value(value), m_hz(hz)
    {}

    // The sample counter runs on across calls, so a sine continues without a jump between frames.
    // A muted source still fills in its samples: a mixer that overlooked the returned kind would
    // add them and be caught.
    FrameKind getAudioFrame(int sampleRate, Frame& frame) override
    {
        asked = sampleRate;
        if (!frame.reset(m_rate, m_channels)) return FrameKind::Error;
        auto s = frame.samples();
        for (size_t i = 0; i < frame.samplesPerChannel(); ++i, ++m_n) {
            // A frequency of 0 selects the constant, which makes sums exact to predict.
            int16_t v = m_hz > 0 ? int16_t(m_value * std::sin(2 * M_PI * m_hz * double(m_n) / m_rate)) : m_value;
            for (int c = 0; c < m_channels; ++c) s[i * size_t(m_channels) + size_t(c)] = v;
        }
        return muted ? FrameKind::Muted : FrameKind::Normal;
    }
    // The same for every test source, so two sources that are added side by side cannot be told
    // apart by it.
    uint32_t ssrc() const override { return 7; }
    int preferredSampleRate() const override { return m_rate; }

    bool muted = false;
    int asked = 0;

private:
    int m_rate, m_channels;
    int16_t m_value;
    double m_hz;
    long m_n = 0;
};

// Mixes five blocks and looks at the very end, so that any settling at the start, as in a
// resampler, is past. The output is expected as 48 kHz mono whatever the sources' formats.
int16_t lastSample(AudioMixer& mixer)
{
    Frame out;
    for (int i = 0; i < 5; ++i) mixer.mix(out);
    EXPECT_EQ(out.sampleRate(), 48000);
    EXPECT_EQ(out.channels(), 1);
    return out.samples()[out.sampleCount() - 1];
}

TEST(AudioMixerTest, AddsSourcesWithSaturation)
{
    struct Case {
        int16_t a;
        int16_t b;
        int16_t mixed;
    };
    // 30000 + 30000 is 60000, which must stop at 32767; plain 16-bit wrapping would give -5536.
    const Case cases[] = {{1000, 2000, 3000}, {30000, 30000, 32767}, {-30000, -30000, -32768}, {-5, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "+" << c.b);
        auto mixer = makeRef<AudioMixer>();
        // The second source is stereo with equal channels, so folding it to mono keeps its value
        // and the sum stays exact.
        TestSource a(48000, 1, c.a), b(48000, 2, c.b);
        ASSERT_TRUE(mixer->addSource(&a));
        ASSERT_TRUE(mixer->addSource(&b));
        // Were the repeat accepted, the first case would give 4000 instead of 3000.
        EXPECT_FALSE(mixer->addSource(&a));
        EXPECT_EQ(lastSample(*mixer), c.mixed);
    }
}

TEST(AudioMixerTest, MutedAndRemovedSourcesAreLeftOut)
{
    auto mixer = makeRef<AudioMixer>();
    TestSource a(16000, 1, 1000), b(48000, 1, 300);
    mixer->addSource(&a);
    mixer->addSource(&b);
    // The muted source still delivers 1000 in its samples, so 300 rather than 1300 shows that its
    // kind was heeded.
    a.muted = true;
    EXPECT_EQ(lastSample(*mixer), 300);
    mixer->removeSource(&b);
    // Muting does not unregister: the remaining muted source still counts, yet the mix is silent.
    EXPECT_EQ(mixer->sourceCount(), 1u);
    EXPECT_EQ(lastSample(*mixer), 0);
}

TEST(AudioMixerTest, SourcesAtOtherRatesAreAskedAtTheirRateAndResampled)
{
    for (int rate : {8000, 16000, 32000, 44100}) {
        SCOPED_TRACE(rate);
        auto mixer = makeRef<AudioMixer>();
        TestSource tone(rate, 1, 10000, 1000);
        mixer->addSource(&tone);
        Frame out;
        for (int i = 0; i < 10; ++i) mixer->mix(out);
        EXPECT_EQ(tone.asked, rate);
        // 10 ms of 1 kHz: ten cycles, twenty sign changes, and the tone's level.
        int changes = 0;
        int peak = 0;
        auto s = out.samples();
        for (size_t i = 1; i < s.size(); ++i) {
            // Zero counts as positive. A crossing may fall on the edge between two blocks, hence
            // the tolerance of one.
            changes += (s[i - 1] < 0) != (s[i] < 0);
            peak = std::max(peak, std::abs(int(s[i])));
        }
        EXPECT_NEAR(changes, 20, 1);
        EXPECT_NEAR(peak, 10000, 800);
    }
}

TEST(AudioMixerTest, AtTheSourcesRateTheHighestPreferredRateIsKept)
{
    struct Case {
        std::vector<int> rates;
        int mixRate;
    };
    // A rate between the processing rates rounds up; no sources: 48 kHz silence.
    const Case cases[] = {{{16000}, 16000}, {{8000, 16000}, 16000}, {{16000, 48000}, 48000},
                          {{44100}, 48000}, {{24000}, 32000}, {{}, 48000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rates.size() ? c.rates.back() : 0);
        auto mixer = makeRef<AudioMixer>();
        // Held through pointers so that each source keeps its address while the vector grows; the
        // mixer was given that address.
        std::vector<std::unique_ptr<TestSource>> sources;
        for (int r : c.rates) {
            sources.push_back(std::make_unique<TestSource>(r, 1, 1000));
            mixer->addSource(sources.back().get());
        }
        Frame out;
        for (int i = 0; i < 5; ++i) mixer->mixAtSourceRate(out);
        EXPECT_EQ(out.sampleRate(), c.mixRate);
        // Each source adds 1000, so two give 2000 and none gives 0.
        EXPECT_EQ(out.samples()[out.sampleCount() - 1], int16_t(1000 * c.rates.size()));
    }
    // A lone source at the mix rate is taken as it is, not through a resampler.
    auto mixer = makeRef<AudioMixer>();
    // The copy starts from the same phase and supplies the expected first block; even slight
    // filtering would break the exact comparison.
    TestSource tone(16000, 1, 10000, 1000), copy(16000, 1, 10000, 1000);
    mixer->addSource(&tone);
    Frame out, expected;
    mixer->mixAtSourceRate(out);
    copy.getAudioFrame(16000, expected);
    EXPECT_TRUE(std::equal(out.samples().begin(), out.samples().end(), expected.samples().begin()));
}

class WavFileSourceTest : public testing::Test {
protected:
    // Writes the given number of 10 ms blocks: 16000 Hz and 3 blocks make 480 samples. The name
    // depends on the rate alone, so a second call at that rate overwrites the file. The stream
    // closes on return, before the caller opens the path.
    std::string writeWav(int rate, int blocks, int16_t value)
    {
        MediaTest::WavSpec s;
        s.rate = uint32_t(rate);
        s.samples.assign(size_t(rate / 100 * blocks), value);
        std::vector<uint8_t> bytes = MediaTest::wavBytes(s);
        std::string path = dir.file("s" + std::to_string(rate) + ".wav");
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    TestSupport::TempDir dir;
};

TEST_F(WavFileSourceTest, PlaysOnceAndFinishes)
{
    WavFileSource source(writeWav(16000, 3, 1234), WavFileSource::Loop::No);
    ASSERT_TRUE(source.opened());
    EXPECT_EQ(source.preferredSampleRate(), 16000);
    Frame f;
    // The third block is the last with sound, but the source is not finished yet; it notices the
    // end at the next pull.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(source.getAudioFrame(16000, f), AudioMixer::Source::FrameKind::Normal);
        EXPECT_EQ(f.sampleCount(), 160u);
        EXPECT_EQ(f.samples()[159], 1234);
        EXPECT_FALSE(source.finished());
    }
    EXPECT_EQ(source.getAudioFrame(16000, f), AudioMixer::Source::FrameKind::Muted);
    EXPECT_TRUE(source.finished());
    EXPECT_EQ(source.getAudioFrame(16000, f), AudioMixer::Source::FrameKind::Muted);
    // Asked at another rate, it converts.
    WavFileSource other(writeWav(16000, 3, 1234), WavFileSource::Loop::No);
    ASSERT_EQ(other.getAudioFrame(48000, f), AudioMixer::Source::FrameKind::Normal);
    EXPECT_EQ(f.sampleRate(), 48000);
    EXPECT_EQ(f.sampleCount(), 480u);
}

TEST_F(WavFileSourceTest, LoopsWithOneMutedBlockBetweenRepetitions)
{
    WavFileSource source(writeWav(8000, 2, 50), WavFileSource::Loop::Yes);
    using Kind = AudioMixer::Source::FrameKind;
    std::vector<Kind> kinds;
    Frame f;
    // Two blocks of sound and one muted make a period of three, so seven pulls cover two full
    // rounds and the start of a third.
    for (int i = 0; i < 7; ++i) kinds.push_back(source.getAudioFrame(8000, f));
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Normal, Kind::Normal, Kind::Muted, Kind::Normal, Kind::Normal,
                                        Kind::Muted, Kind::Normal}));
    EXPECT_FALSE(source.finished());
}

TEST_F(WavFileSourceTest, AFileThatCannotBePlayedGivesMutedFramesAndIsFinished)
{
    {
        std::ofstream f(dir.file("bad.wav"), std::ios::binary);
        f << "RIFF\x10\0\0\0WAVEjunk";
    }
    // One file exists but cannot be played, the other is absent. Looping is on to show that it
    // does not keep such a source unfinished.
    for (const std::string& path : {dir.file("bad.wav"), dir.file("missing.wav")}) {
        SCOPED_TRACE(path);
        WavFileSource source(path, WavFileSource::Loop::Yes);
        EXPECT_FALSE(source.opened());
        EXPECT_TRUE(source.finished());
        Frame f;
        EXPECT_EQ(source.getAudioFrame(48000, f), AudioMixer::Source::FrameKind::Muted);
    }
}

} // namespace

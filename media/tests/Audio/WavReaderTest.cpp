/*
 * Checks the WAV reader in two ways: parseHeader on bytes in memory, and open, readSamples and
 * rewind on a real file. Both get their input from wavBytes, where each case bends one or two
 * fields of a valid file. The header tests cover what is accepted, what is refused and how a wrong
 * data size is corrected.
 */
#include "Media/Audio/Mixer/WavReader.h"

#include "WavBytes.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Media::Audio::Mixer::WavReader;
using MediaTest::wavBytes;
using MediaTest::WavSpec;

// The samples are set before the edit, so every case has 8 bytes of data unless its edit replaces
// them. The edit is a plain function pointer, so the lambdas passed in cannot capture.
WavSpec spec(void (*edit)(WavSpec&))
{
    WavSpec s;
    s.samples = {1, 2, 3, 4};
    edit(s);
    return s;
}

TEST(WavReaderTest, HeaderTable)
{
    struct Case {
        const char* name;
        WavSpec spec;
        bool ok;
        int rate;
        int channels;
        uint64_t bytes;
    };
    // The last three values of a refused row are not looked at. 0xFFFFFFFF is stored in 64 bits,
    // so it stays positive and does not select the real size. 0x80003E80 is 2^31 + 16000: a check
    // that lost the top bit would take it for 16000 Hz.
    const Case cases[] = {
        {"pcm mono", spec([](WavSpec&) {}), true, 16000, 1, 8},
        {"extensible stereo 48k", spec([](WavSpec& s) {
             // Four samples make two stereo frames of 4 bytes, so the data is still 8 bytes.
             s.tag = 0xFFFE;
             s.channels = 2;
             s.rate = 48000;
         }),
         true, 48000, 2, 8},
        {"odd chunk before fmt is skipped with its pad", spec([](WavSpec& s) { s.extraChunk = "LISTabc"; }), true,
         16000, 1, 8},
        {"data size past the file is cut", spec([](WavSpec& s) { s.dataSize = 0xFFFFFFFF; }), true, 16000, 1, 8},
        {"odd data size keeps whole samples", spec([](WavSpec& s) { s.dataSize = 7; }), true, 16000, 1, 6},
        {"data before fmt", spec([](WavSpec& s) { s.dataFirst = true; }), false, 0, 0, 0},
        {"8-bit", spec([](WavSpec& s) { s.bits = 8; }), false, 0, 0, 0},
        {"float", spec([](WavSpec& s) { s.tag = 3; }), false, 0, 0, 0},
        {"22050 Hz", spec([](WavSpec& s) { s.rate = 22050; }), false, 0, 0, 0},
        {"96 kHz", spec([](WavSpec& s) { s.rate = 96000; }), false, 0, 0, 0},
        {"rate that overflows a signed int", spec([](WavSpec& s) { s.rate = 0x80003E80u; }), false, 0, 0, 0},
        {"three channels", spec([](WavSpec& s) { s.channels = 3; }), false, 0, 0, 0},
        {"no channels", spec([](WavSpec& s) { s.channels = 0; }), false, 0, 0, 0},
        {"block align that lies", spec([](WavSpec& s) { s.blockAlign = 4; }), false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = wavBytes(c.spec);
        auto format = WavReader::parseHeader(bytes, bytes.size());
        // This must stop the test on a mismatch, since format is dereferenced below.
        ASSERT_EQ(format.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(format->sampleRate, c.rate);
            EXPECT_EQ(format->channels, c.channels);
            EXPECT_EQ(format->dataBytes, c.bytes);
            EXPECT_LE(format->dataOffset + format->dataBytes, bytes.size());
        }
    }
}

TEST(WavReaderTest, TruncatedHeadersAreRefusedAtEveryLength)
{
    WavSpec s;
    s.extraChunk = "LISTabcd";
    std::vector<uint8_t> bytes = wavBytes(s);
    const size_t dataHeaderEnd = bytes.size(); // no samples: the header is the whole file
    for (size_t len = 0; len < dataHeaderEnd; ++len) {
        SCOPED_TRACE(len);
        // The length is passed as the file size too, so each prefix stands for a whole file that
        // ends there.
        std::span<const uint8_t> head(bytes.data(), len);
        EXPECT_FALSE(WavReader::parseHeader(head, len).has_value());
    }
    EXPECT_TRUE(WavReader::parseHeader(bytes, bytes.size()).has_value());
    // A chunk size that points past the bytes given is refused, not followed.
    bytes[16] = 0xFF;
    // Bytes 16 to 19 hold the size of the LIST chunk, after the 12-byte RIFF header and the 4-byte
    // id. Low byte first they now read 0x7FFFFFFF.
    bytes[17] = 0xFF;
    bytes[18] = 0xFF;
    bytes[19] = 0x7F;
    EXPECT_FALSE(WavReader::parseHeader(bytes, bytes.size()).has_value());
}

TEST(WavReaderTest, ReadsTheSamplesOfAFileAndRewinds)
{
    TestSupport::TempDir dir;
    WavSpec s;
    s.extraChunk = "LISTx";
    for (int i = 0; i < 1000; ++i) s.samples.push_back(int16_t(i - 500));
    std::vector<uint8_t> bytes = wavBytes(s);
    {
        // The inner scope closes the stream, so all bytes are written out before the reader opens
        // the file.
        std::ofstream f(dir.file("a.wav"), std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    WavReader reader;
    ASSERT_TRUE(reader.open(dir.file("a.wav")));
    EXPECT_EQ(reader.totalSamples(), 1000u);
    std::vector<int16_t> out(600);
    EXPECT_EQ(reader.readSamples(out), 600u);
    EXPECT_EQ(out[0], -500);
    // Only 400 of the 1000 samples are left, so the read comes up short and out[399] is the last
    // one, 999 - 500 = 499.
    EXPECT_EQ(reader.readSamples(out), 400u);
    EXPECT_EQ(out[399], 499);
    EXPECT_EQ(reader.readSamples(out), 0u);
    // Rewinding works after the end was reached and goes back to the first sample, not to the
    // chunk headers before it.
    ASSERT_TRUE(reader.rewind());
    EXPECT_EQ(reader.readSamples(out), 600u);
    EXPECT_EQ(out[1], -499);
    EXPECT_FALSE(reader.open(dir.file("missing.wav")));
}

} // namespace

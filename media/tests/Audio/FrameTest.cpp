/*
 * Checks Frame::reset against a table of formats: an accepted one resizes and zeroes the samples,
 * a refused one leaves the frame as it was.
 */
#include "Media/Audio/Frame.h"

#include <gtest/gtest.h>

namespace {

using Media::Audio::Frame;

TEST(FrameTest, ResetTakesTenMillisecondFormatsAndRefusesOthers)
{
    struct Case {
        int rate;
        int channels;
        bool ok;
        size_t count;
    };
    // count covers all channels, so 44100 Hz stereo gives 441 * 2 = 882. 11025 Hz would need
    // 110.25 samples in 10 ms.
    const Case cases[] = {
        {8000, 1, true, 80},  {16000, 1, true, 160}, {44100, 2, true, 882}, {48000, 2, true, 960}, {7900, 1, false, 0},
        {48100, 1, false, 0}, {11025, 1, false, 0},  {16000, 0, false, 0},  {16000, 3, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << "/" << c.channels);
        Frame frame;
        ASSERT_TRUE(frame.reset(32000, 1));
        // A marker that tells a cleared buffer (0) from an untouched one (123).
        frame.samples()[0] = 123;
        EXPECT_EQ(frame.reset(c.rate, c.channels), c.ok);
        if (c.ok) {
            EXPECT_EQ(frame.sampleCount(), c.count);
            EXPECT_EQ(frame.samples().size(), c.count);
            EXPECT_EQ(frame.samples()[0], 0);
        } else {
            EXPECT_EQ(frame.sampleRate(), 32000);
            EXPECT_EQ(frame.samples()[0], 123);
        }
    }
}

} // namespace

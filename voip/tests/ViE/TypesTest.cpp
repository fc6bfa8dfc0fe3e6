/*
 * Pins down the small value types the video engine builds on, without a session, a network or a
 * camera. The lookup functions are driven from tables of rows that include codes outside the known
 * range, so the fallback answers are fixed along with the regular ones. Stream sources,
 * statistics, the rate meter, frames and devices are built directly and then asked for their
 * derived values, texts and errors. Time comes from a variable the test moves, and log lines are
 * read through a capture object that has to exist before the call that logs.
 */
#include "ViE/Device.h"
#include "ViE/Frame.h"
#include "ViE/RateMeter.h"
#include "ViE/Stats.h"
#include "ViE/StreamSource.h"
#include "ViE/Types.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace qv::ViE;
using Media::Video::VideoType;

TEST(ViETypes, PixelFormatTable)
{
    const struct {
        uint32_t code;
        const char* name;
        uint32_t bits;
        VideoType type;
    } rows[] = {
        {0, "I420", 12, VideoType::kI420},       {2, "YUY2", 16, VideoType::kYUY2},
        {5, "NV12", 12, VideoType::kNV12},       {9, "RGB24", 24, VideoType::kRGB24},
        {13, "BGRA", 32, VideoType::kBGRA},      {14, "MJPEG", 0, VideoType::kMJPEG},
        {15, "Unknown", 0, VideoType::kUnknown}, {99, "Unknown", 0, VideoType::kUnknown},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_STREQ(pixelFormatName(r.code), r.name);
        EXPECT_EQ(bitsPerPixel(r.code), r.bits);
        EXPECT_EQ(pixelFormatToVideoType(r.code), r.type);
        // Codes 15 and 99 both map to kUnknown, so they cannot be told apart on the way back; only
        // the codes below 15 make the round trip.
        if (r.code < 15) {
            EXPECT_EQ(pixelFormatFromVideoType(r.type), r.code);
        }
    }
    EXPECT_EQ(pixelFormatFromVideoType(VideoType::kUnknown), PF_NONE);
}

TEST(ViETypes, CodecAndQualityTables)
{
    EXPECT_STREQ(codecName(CODEC_VP9), "VP9");
    EXPECT_STREQ(codecName(7), "UNKNOWN");
    EXPECT_EQ(codecPayloadType(CODEC_VP8), 120);
    EXPECT_EQ(codecPayloadType(CODEC_H264), 122);
    EXPECT_EQ(codecPayloadType(3), -1);
    EXPECT_EQ(codecToMediaCodecType(5), kMediaCodecNone);
    const struct {
        int32_t quality;
        const char* name;
        int flow;
        int layers;
    } rows[] = {{0, "720p", 3, 3}, {1, "360p", 9, 2}, {2, "180p", 12, 1}, {3, "Unknown", 0, 0}};
    // The last row, quality 3, is past the known range: it gets a name all the same, and 0 for
    // both the flow code and the layer count.
    for (const auto& r : rows) {
        EXPECT_STREQ(qualityTypeName(r.quality), r.name);
        EXPECT_EQ(flowCodeForQualityType(r.quality), r.flow);
        EXPECT_EQ(layerCountForQuality(r.quality), r.layers);
    }
    EXPECT_EQ(qualityTypeFromFlowCode(3), 0);
    EXPECT_EQ(qualityTypeFromFlowCode(9), 1);
    EXPECT_EQ(qualityTypeFromFlowCode(12), 2);
    // 4 is no flow code of the table above, and it gives the same answer as 12: an unknown code
    // falls to the lowest quality, not to an error.
    EXPECT_EQ(qualityTypeFromFlowCode(4), 2);
    EXPECT_EQ(normalizeRotation(270), 270);
    EXPECT_EQ(normalizeRotation(45), 0);
    EXPECT_EQ(networkLevel(20000), 4u);
    EXPECT_EQ(networkLevel(80000), 1u);
    // One above 20000 already gives 0, so 20000 is not the lower edge of a range.
    EXPECT_EQ(networkLevel(20001), 0u);
}

TEST(ViETypes, QualityOfASize)
{
    // Neither area nor height alone decides the quality. 0x0 and 0x600 both have area 0 but give 2
    // and 0, and 720x720 is taller than 0x600 yet gives 1.
    const struct {
        uint32_t w, h;
        int32_t quality;
    } rows[] = {{720, 720, 1}, {1080, 1080, 0}, {1280, 720, 0}, {640, 360, 1}, {480, 270, 2}, {0, 0, 2}, {0, 600, 0}};
    for (const auto& r : rows) EXPECT_EQ(qualityTypeForSize({r.w, r.h}), r.quality) << r.w << "x" << r.h;
    EXPECT_EQ(sizeToString({1280, 720}), "1280,720");
    EXPECT_EQ((DevCapability{1280, 720, 30, PF_YUY2, 0}).toString(), "(w=1280, h=720, fps=30, fmt=YUY2, rot=0)");
    // Code 0 is I420, so a capability nobody filled in needs PF_NONE to stay distinguishable from
    // an I420 one.
    EXPECT_EQ(DevCapability{}.format, PF_NONE);
    // Areas of outside sizes do not wrap.
    EXPECT_EQ((DevCapability{70000, 70000, 30, PF_I420, 0}).area(), 4900000000ll);
}

TEST(ViETypes, P2PCodecOverride)
{
    const struct {
        const char* value;
        bool ok;
        uint32_t codec, width, height;
        // Null means that nothing may be logged. That holds for the accepted values and also for
        // "VP8" and "VP8_", which are refused silently because they have no format part to
        // complain about.
        const char* log;
    } rows[] = {
        {"VP9_HD", true, 1, 1280, 720, nullptr},
        {"H264_1080p", true, 2, 1920, 1080, nullptr},
        {"VP8_VGA", true, 0, 640, 480, nullptr},
        {"vp8_HD", false, 0, 0, 0, "Wrong P2P codec(vp8): supported values are VP8,VP9,H264"},
        {"VP8_720", false, 0, 0, 0, "Wrong P2P format(720): supported values are VGA,HD,FHD or 480p,720p,1080p"},
        {"VP8", false, 0, 0, 0, nullptr},
        {"VP8_", false, 0, 0, 0, nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.value);
        // A new capture for each row, so that the check for an empty log does not see the lines of
        // the row before.
        TestSupport::LogCapture log;
        ::setenv("ZN_P2P_CODEC", r.value, 1);
        uint32_t codec = 0, width = 0, height = 0;
        EXPECT_EQ(readP2PCodecOverride(codec, width, height), r.ok);
        // The three outputs are compared after a success only; what they hold after a refusal is
        // not part of the contract tested here.
        if (r.ok) {
            EXPECT_EQ(codec, r.codec);
            EXPECT_EQ(width, r.width);
            EXPECT_EQ(height, r.height);
        }
        if (r.log)
            EXPECT_TRUE(log.has(Log::FLT, r.log));
        else
            EXPECT_TRUE(log.texts().empty());
    }
    ::unsetenv("ZN_P2P_CODEC");
    // Left uninitialised on purpose of the check: with the variable unset the call refuses, and
    // the values are not read afterwards.
    uint32_t c, w, h;
    EXPECT_FALSE(readP2PCodecOverride(c, w, h));
}

TEST(ViEStreamSource, FromCsrcAndItsRefusals)
{
    // The top byte of the SSRC, 0x03, is the source type. The top bit of the CSRC is the bss flag
    // and the remaining bits are the owner, 291.
    const StreamSource s = StreamSource::fromCsrc(0x03aabbccu, {0x80000000u | 291}).value();
    EXPECT_EQ(s.owner, 291u);
    EXPECT_TRUE(s.bss);
    EXPECT_EQ(s.type, 3u);
    EXPECT_EQ(s.spare, -1);
    EXPECT_EQ(s.toString(), "(type=3, ssrc=0x3aabbcc, owner=291, bss=1)");
    // The top byte 0x19 is 25, one past the last index of the 25 receive entries in ChannelStats.
    const auto unknown = StreamSource::fromCsrc(0x19000001u, {1});
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error(), qv::ViE::Error::UnknownSourceType);
    EXPECT_STREQ(toString(unknown.error()), "Unknown stream's source type");
    // A list of three is refused with the same text as an empty one, so the message alone does not
    // tell which of the two arrived.
    for (const std::vector<uint32_t>& list : {std::vector<uint32_t>{}, std::vector<uint32_t>{1, 2, 3}}) {
        const auto refused = StreamSource::fromCsrc(0x01000001u, list);
        ASSERT_FALSE(refused.ok());
        EXPECT_STREQ(toString(refused.error()), "Empty CSRC list");
    }
    // With -1 as the last argument the type comes from the SSRC's top byte, here 5. A value from 0
    // up replaces it, as 2 does in the next line, and is range-checked, as 30 shows.
    EXPECT_EQ(StreamSource::fromSsrc(0x05000001u, 7, -1)->type, 5u);
    EXPECT_EQ(StreamSource::fromSsrc(0x05000001u, 7, 2)->type, 2u);
    const auto outOfRange = StreamSource::fromSsrc(1, 7, 30);
    ASSERT_FALSE(outOfRange.ok());
    EXPECT_EQ(outOfRange.error(), qv::ViE::Error::UnknownSourceType);
    // The spare value is not compared.
    StreamSource a = s, b = s;
    b.spare = 5;
    EXPECT_FALSE(a != b);
    // 256 does not fit in one byte, so no SSRC's top byte can produce the type of a default
    // source.
    EXPECT_EQ(StreamSource{}.type, 256u);
}

TEST(ViEStats, QualityStatsAddReduceAndText)
{
    QualityStats q;
    // 29 rendered of 30 received is 0.9667, kept as 0.97.
    EXPECT_TRUE(q.add(30, 29, 0).ok());
    EXPECT_FLOAT_EQ(q.entries[0].ratio, 0.97f);
    // Nothing received gives ratio 0 instead of a division by zero, and the call still counts as a
    // sample: the text below ends this entry with ":1".
    EXPECT_TRUE(q.add(0, 0, 1).ok());
    EXPECT_EQ(q.entries[1].ratio, 0.0f);
    EXPECT_TRUE(q.add(5, 5, -1).ok()); // nothing
    EXPECT_EQ(q.entries[2].samples, 0u);
    const auto refused = q.add(1, 1, 3);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), qv::ViE::Error::QualityOutOfRange);
    EXPECT_STREQ(toString(refused.error()), "Quality type is out of range");
    // The 180p entry has no samples and is left out of the text.
    EXPECT_EQ(q.toString(), "q=[720p/720p], s=[25/25], 720p=30/29/0.97:1, 360p=0/0/0:1");
    QualityStats other = q;
    other.quality = 2;
    other.streamLimit = 4;
    EXPECT_FALSE(q != other); // quality and limit are not compared
    other.requestedStreams = 3;
    EXPECT_TRUE(q != other);
    // 30 received with ratio 0.49 leaves 14 rendered: 14.7 with the fraction dropped.
    q.reduce();
    EXPECT_FLOAT_EQ(q.entries[0].ratio, 0.49f);
    EXPECT_EQ(q.entries[0].rendered, 14u);
    EXPECT_EQ(q.entries[1].ratio, 0.0f); // nothing received
    CaptureStats c;
    c.preEncodingRate = 30;
    c.postEncodingRate = 0;
    c.reduce();
    EXPECT_EQ(c.preEncodingRate, 14);
    EXPECT_EQ(c.postEncodingRate, 0);
    // The rate was not set, and reduce() leaves its -1 alone instead of scaling it.
    EXPECT_EQ(c.sourceRate, -1);
    ChannelStats snapshot;
    EXPECT_EQ(snapshot.receive.size(), 25u);
    EXPECT_EQ(snapshot.render.streamLimit, 25u);
}

TEST(ViERateMeter, CountsTheWindowOnly)
{
    int64_t now = 0;
    // The clock counts microseconds and is captured by reference, so moving now moves the meter's
    // time.
    RateMeter meter(10, [&] { return now; });
    EXPECT_EQ(meter.rate(), 0);
    // The clock also moves after the last sample: the rate is read at 20 s, while the samples lie
    // at 0 to 19 s.
    for (int i = 0; i < 20; ++i) {
        meter.add(30);
        now += 1000000;
    }
    // Ten samples lie within the window (nine gaps of a second): 300 over 9 s.
    EXPECT_EQ(meter.rate(), 300 / 9);
    RateMeter brief(10, [&] { return now; });
    brief.add(5);
    now += 500000;
    brief.add(5);
    EXPECT_EQ(brief.rate(), 0); // one second or less
    meter.reset();
    EXPECT_EQ(meter.rate(), 0);
}

TEST(ViEFrame, CopiedFrameKeepsItsPictureAlive)
{
    // Declared outside the block so that it outlives the frame it is copied from.
    Frame copy;
    const uint8_t* planeY = nullptr;
    {
        auto picture = Media::Video::I420Buffer::Create(64, 32);
        picture->mutableY()[0] = 77;
        Frame frame;
        frame.setBuffer(picture, PF_I420);
        frame.setOwner(9);
        // I420 takes 12 bits per pixel: 64 * 32 * 12 / 8 = 3072 bytes.
        EXPECT_EQ(frame.size(), 64u * 32 * 12 / 8);
        EXPECT_EQ(frame.stride(0), 64);
        EXPECT_EQ(frame.stride(1), 32);
        // There are three planes, 0 to 2; an index past them gives -1.
        EXPECT_EQ(frame.stride(3), -1);
        copy = frame;
        planeY = frame.data(0);
    }
    // The original frame and the caller's reference are gone; the copy still holds the picture.
    ASSERT_TRUE(copy.picture());
    EXPECT_EQ(copy.picture()->refCount(), 1);
    // The same address as before the copy: the frames share one picture and the pixels are not
    // duplicated.
    EXPECT_EQ(copy.data(0), planeY);
    EXPECT_EQ(copy.data(0)[0], 77);
    EXPECT_EQ(copy.owner(), 9u);
    // A frame without a picture copies size and block only.
    Frame blockOnly;
    blockOnly.setBlock(std::make_shared<std::vector<uint8_t>>(10));
    Frame second(blockOnly);
    EXPECT_EQ(second.size(), 10u);
    EXPECT_EQ(second.data(0), nullptr);
    EXPECT_EQ(second.stride(0), -1);
    EXPECT_EQ(second.block(), blockOnly.block());
    EXPECT_EQ(Frame().size(), 0u);
    // MJPEG has 0 bits per pixel in the format table, so the computed size is 0 even though a
    // picture is set.
    Frame mjpeg;
    mjpeg.setBuffer(Media::Video::I420Buffer::Create(8, 8), PF_MJPEG);
    EXPECT_EQ(mjpeg.size(), 0u);
}

TEST(ViEDevice, DeviceIdAndEquality)
{
    TestSupport::LogCapture log;
    const Device usb("\\\\?\\usb#vid_1&pid_2&mi_00#7&abc&0&0000#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global",
                     "Camera");
    EXPECT_EQ(usb.deviceId(), "usb#vid_1&pid_2&mi_00#7&abc&0&0000");
    EXPECT_TRUE(usb.isComplete());
    const Device plain("/dev/video0", "Camera");
    EXPECT_EQ(plain.deviceId(), "/dev/video0");
    EXPECT_TRUE(log.has(Log::FLT, "Failed to build deviceID from uniqueID=[/dev/video0]: no start marker"));
    // The start marker is there but #{ is not, so the whole unique id serves as the device id.
    const Device noEnd("\\\\?\\usb#vid", "X");
    EXPECT_EQ(noEnd.deviceId(), noEnd.uniqueId());
    EXPECT_TRUE(log.has(Log::FLT, "no end marker"));
    // deviceId() is not called before the log is checked: the id is built, and its failure logged,
    // during construction. This string is also shorter than the start marker.
    const Device shortId("abc", "X");
    EXPECT_TRUE(log.has(Log::FLT, "Failed to build deviceID from uniqueID=[abc]: no start marker"));
    // Both markers are present with nothing between them. That is an empty id, not a failure, so
    // there is no fallback to the unique id and the device is incomplete.
    const Device empty("\\\\?\\#{x}", "X");
    EXPECT_EQ(empty.deviceId(), "");
    EXPECT_FALSE(empty.isComplete());

    // Re-plugged: another instance part, same device id and name.
    const Device again("\\\\?\\usb#vid_1&pid_2&mi_00#7&abc&0&0000#{65e8773d}\\other", "Camera");
    EXPECT_EQ(usb, again);
    EXPECT_NE(usb, Device("\\\\?\\usb#vid_1&pid_2&mi_00#7&abc&0&0000#{65e8773d}\\other", "Renamed"));
    EXPECT_NE(usb, empty);
    // The unique ids differ, but equality looks at the device id and the name, and both match
    // here.
    const Device emptyA("\\\\?\\#{a}", "Same"), emptyB("\\\\?\\#{b}", "Same");
    EXPECT_EQ(emptyA, emptyB);
    EXPECT_EQ(Device(), Device());
}

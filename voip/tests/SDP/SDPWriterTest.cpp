// The description the media parameters write, pinned by hand-written text.
#include "../MediaTestSupport/FakeEngines.h"
#include "ASIO/EventLoop.h"
#include "MediaParams.h"
#include "SDES.h"
#include "TestSupport/LogCapture.h"
#include "VoIPException.h"
#include "VoIPService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>

namespace {

// getline drops each '\n' and makes no extra entry for the closing one, so the line count a test
// checks is exact; an empty line in the middle would still count, and a '\r' would stay in its
// line.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The preferred codec lives in the one service instance that the tests share, so it is set before
// each test and put back to 1 after it. A set reads it while it is being built, so a test that
// wants another codec must change it before calling fresh().
class SDPWriterTest : public ::testing::Test {
protected:
    // The service's preferred codec as the application sets it.
    void SetUp() override { qv::VoIPService::instance().setAudioCodec(2); }
    void TearDown() override { qv::VoIPService::instance().setAudioCodec(1); }

    qv::MediaParams::Ptr fresh(bool secure)
    {
        auto set = std::make_shared<qv::MediaParams>(nullptr, &loop);
        set->setAddress("127.0.0.2");
        set->setSecure(secure);
        return set;
    }

    MediaTest::ScopedFakeEngines engines;
    ASIO::EventLoop loop{false};
};

// Fourteen lines: three for the session, the m= line, five codecs, two for telephone-event, two
// crypto lines and the direction. The payload types follow the codec order 0, 1, 2, 3, 5 that the
// fixture's preferred codec gives.
TEST_F(SDPWriterTest, SecureAudioOfferReadsLineByLine)
{
    auto set = fresh(true);
    set->addMedia(qv::MediaParams::Audio);
    set->setDirection(qv::MediaParams::Audio, 0);
    std::string sdp = set->writeSDP().value();
    EXPECT_EQ(sdp.find('\r'), std::string::npos);
    auto l = lines(sdp);
    ASSERT_EQ(l.size(), 14u) << sdp;
    EXPECT_EQ(l[0], "i=userAgentCapabilities: 1,Private,AS,RT");
    EXPECT_EQ(l[1], "c=IN IP4 127.0.0.2");
    EXPECT_EQ(l[2], "a=x-ActiveSpeaker=on");
    EXPECT_EQ(l[3], "m=audio 65535 RTP/SAVP 104 103 120 9 0 101");
    EXPECT_EQ(l[4], "a=rtpmap:104 ISAC/32000/1");
    EXPECT_EQ(l[5], "a=rtpmap:103 ISAC/16000/1");
    EXPECT_EQ(l[6], "a=rtpmap:120 opus/48000/2");
    EXPECT_EQ(l[7], "a=rtpmap:9 G722/8000/1");
    EXPECT_EQ(l[8], "a=rtpmap:0 PCMU/8000/1");
    EXPECT_EQ(l[9], "a=rtpmap:101 telephone-event/8000");
    EXPECT_EQ(l[10], "a=fmtp:101 0-11");
    // A 30-byte key fills exactly 40 base64 characters (30 / 3 * 4), so the pattern leaves no
    // place for '='.
    std::regex crypto80("a=crypto:2 AES_CM_128_HMAC_SHA1_80 inline:[A-Za-z0-9+/]{40}");
    std::regex crypto32("a=crypto:3 AES_CM_128_HMAC_SHA1_32 inline:[A-Za-z0-9+/]{40}");
    EXPECT_TRUE(std::regex_match(l[11], crypto80)) << l[11];
    EXPECT_TRUE(std::regex_match(l[12], crypto32)) << l[12];
    EXPECT_EQ(l[13], "a=sendrecv");
    EXPECT_EQ(qv::base64Decode(l[11].substr(l[11].find("inline:") + 7)).value().size(), 30u);
}

// The written description reaches the event log whole, as written, but for its keys.
TEST_F(SDPWriterTest, TheWrittenDescriptionIsLoggedWithoutItsKeys)
{
    auto set = fresh(true);
    set->addMedia(qv::MediaParams::Audio);
    // Capturing starts just before the write, and the key can only be read from the returned text,
    // because it is generated anew for each set.
    TestSupport::LogCapture log;
    const std::string sdp = set->writeSDP().value();
    const std::string key = sdp.substr(sdp.find("inline:") + 7, 40);
    bool found = false;
    for (const auto& r : log.records()) {
        // rfind with position 0 only matches at the start, so this keeps the records that begin
        // with the marker.
        if (r.text.rfind("[OUT]:\n", 0) != 0) continue;
        found = true;
        EXPECT_NE(r.text.find("\nm=audio 65535 RTP/SAVP 104 103 120 9 0 101\na=rtpmap:104 ISAC/32000/1\n"),
                  std::string::npos)
            << r.text;
        EXPECT_NE(r.text.find("a=crypto:2 AES_CM_128_HMAC_SHA1_80 inline:"), std::string::npos) << r.text;
        EXPECT_EQ(r.text.find(key), std::string::npos) << r.text;
    }
    // Without this the loop would pass even if no such record had been logged.
    EXPECT_TRUE(found);
}

TEST_F(SDPWriterTest, NoVoiceThenVideoAndScreenSharingLines)
{
    auto set = fresh(false);
    set->addMedia(qv::MediaParams::Video);
    // 10 is 2 for NoVoice plus 8 for Video: a set without audio carries the NoVoice line in its
    // place.
    EXPECT_EQ(set->mediaMask(), 10u);
    set->addMedia(qv::MediaParams::ScreenSharing);
    std::string sdp = set->writeSDP().value();
    // The whole text is compared, so the order of the media lines counts too: NoVoice first, then
    // the others as they were added. An insecure set writes RTP/AVP and no crypto lines.
    EXPECT_EQ(sdp, "i=userAgentCapabilities: 1,Private,AS,RT\n"
                   "c=IN IP4 127.0.0.2\n"
                   "a=x-ActiveSpeaker=on\n"
                   "m=audio 1 RTP/AVP 22\n"
                   "a=rtpmap:22 NOVOICE/8000\n"
                   "m=video 1 RTP/AVP 120\n"
                   "a=rtpmap:120 VP8/90000\n"
                   "a=ssrc-mgr:video-zn2\n"
                   "m=qorvane 1 RTP/AVP 125\n"
                   "a=rtpmap:125 QORVANE/8000\n");
}

TEST_F(SDPWriterTest, DisabledVideoLineAndPromptFlags)
{
    auto set = fresh(false);
    set->addMedia(qv::MediaParams::Video);
    // The removed video keeps its m= line with port 0, which in SDP marks a stream as not in use
    // while the lines after it keep their positions. Its codec lines go.
    set->removeMediaFromNoticeType(qv::MediaParams::Video);
    std::string sdp = set->writeSDP().value();
    EXPECT_NE(sdp.find("m=video 0 RTP/AVP 19\n"), std::string::npos) << sdp;
    EXPECT_EQ(sdp.find("VP8"), std::string::npos);
}

TEST_F(SDPWriterTest, AddingAudioRemovesNoVoiceAndRemovingRestoresIt)
{
    auto set = fresh(false);
    set->addMedia(qv::MediaParams::Audio);
    EXPECT_EQ(set->mediaMask(), 1u);
    EXPECT_FALSE(set->hasMedia(qv::MediaParams::NoVoice));
    // The order still lists NoVoice (2) before Audio (1), although the mask has dropped it: the
    // mask tells what is active, the order which media were ever placed.
    EXPECT_EQ(set->mediaOrder(), (std::vector<int32_t>{2, 1}));
    set->setAudioCodec(5, true);
    EXPECT_EQ(set->codecs(), (std::vector<int32_t>{5}));
    EXPECT_TRUE(set->removeMediaFromNoticeType(qv::MediaParams::Audio));
    EXPECT_EQ(set->mediaMask(), 2u);
    EXPECT_TRUE(set->hasMedia(qv::MediaParams::NoVoice));
    // Removing audio also undoes the narrowing to codec 5, and the full list is back.
    EXPECT_EQ(set->codecs(), (std::vector<int32_t>{0, 1, 2, 3, 5}));
}

TEST_F(SDPWriterTest, CodecOrderFollowsThePreferredCodecAndTheSwitches)
{
    // The fake engine's codecs: 0 iSAC 32 kHz, 1 iSAC 16 kHz, 2 opus, 3 G722, 5 PCMU.
    struct Case {
        int32_t preferred;
        const char* isac32;
        const char* opus;
        std::vector<int32_t> order;
    };
    // The preferred number is not a codec index: 1 puts codec 1 first, 2 puts codec 0 first and 3
    // puts codec 2 first. With both variables set, the last row moves 0 and 2 ahead of 1, where
    // the same preference alone gives 1, 0, 2.
    const Case cases[] = {
        {1, nullptr, nullptr, {1, 0, 2, 3, 5}},
        {2, nullptr, nullptr, {0, 1, 2, 3, 5}},
        {3, nullptr, nullptr, {2, 1, 0, 3, 5}},
        {0, "", nullptr, {0, 1, 2, 3, 5}},
        {1, "", "x", {0, 2, 1, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preferred);
        qv::VoIPService::instance().setAudioCodec(c.preferred);
        // nullptr means the variable is absent, while "" sets it to an empty value; the table
        // needs both, so they must not be merged.
        c.isac32 ? setenv("ZN_AUDIO_CODEC_ISAC32", c.isac32, 1) : unsetenv("ZN_AUDIO_CODEC_ISAC32");
        c.opus ? setenv("ZN_AUDIO_CODEC_OPUS", c.opus, 1) : unsetenv("ZN_AUDIO_CODEC_OPUS");
        auto set = fresh(false);
        // The order is fixed once fresh() returns, so the variables can go before the check and
        // don't leak into later cases or tests.
        unsetenv("ZN_AUDIO_CODEC_ISAC32");
        unsetenv("ZN_AUDIO_CODEC_OPUS");
        EXPECT_EQ(set->codecs(), c.order);
    }
}

TEST_F(SDPWriterTest, UnknownCodecIndexIsRefused)
{
    auto set = fresh(false);
    set->addMedia(qv::MediaParams::Audio);
    // The setter reports nothing for an index the engine lacks; the refusal comes as the result of
    // writeSDP.
    set->setAudioCodec(17, true);
    const auto sdp = set->writeSDP();
    ASSERT_FALSE(sdp.ok());
    EXPECT_EQ(sdp.error(), qv::Error::UnknownCodec);
    EXPECT_EQ(sdp.message(), "Couldn't find codec: 17");
}

} // namespace

// The session border controller's wire texts, pinned by bytes written by hand: the answer to an
// offer, the frame envelope, acknowledgements, and what its frame reader refuses.
#include "DevService/Sbc/Sdp.h"
#include "DevService/Sbc/Xfl.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

namespace Sdp = DevService::Sbc::Sdp;
namespace Xfl = DevService::Sbc::Xfl;

// The two media differ on purpose: audio offers two suites and three payload types, video a single
// suite under tag 3 and one direction only. An answer that treated both alike would not match the
// expected text.
const char* kOffer = "i=userAgentCapabilities: 1,Private,AS,RT\n"
                     "c=IN IP4 127.0.0.2\n"
                     "a=x-ActiveSpeaker=on\n"
                     "m=audio 65535 RTP/SAVP 9 0 101\n"
                     "a=rtpmap:9 G722/8000/1\n"
                     "a=rtpmap:0 PCMU/8000/1\n"
                     "a=rtpmap:101 telephone-event/8000\n"
                     "a=fmtp:101 0-11\n"
                     "a=crypto:2 AES_CM_128_HMAC_SHA1_80 inline:QUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFB\n"
                     "a=crypto:3 AES_CM_128_HMAC_SHA1_32 inline:QkJCQkJCQkJCQkJCQkJCQkJCQkJCQkJCQkJCQkJC\n"
                     "a=sendrecv\n"
                     "m=video 65535 RTP/SAVP 120\n"
                     "a=rtpmap:120 VP8/90000\n"
                     "a=ssrc-mgr:video-zn2\n"
                     "a=crypto:3 AES_CM_128_HMAC_SHA1_32 inline:QkJCQkJCQkJCQkJCQkJCQkJCQkJCQkJCQkJCQkJC\n"
                     "a=sendonly\n";

// The four keys all differ, so the answer's text shows which media and which suite a key was taken
// for. Screen server, video port and hold keep their defaults, which the tests below rely on.
Sdp::AnswerSettings settings()
{
    Sdp::AnswerSettings s;
    s.address = "127.0.0.1";
    s.port = 40000;
    s.connectionId = 1001;
    s.key80 = "S0VZODBLRVk4MEtFWTgwS0VZODBLRVk4MEtFWTgw";
    s.key32 = "S0VZMzJLRVkzMktFWTMyS0VZMzJLRVkzMktFWTMy";
    s.videoKey80 = "VklEODBWSUQ4MFZJRDgwVklEODBWSUQ4MFZJRDgw";
    s.videoKey32 = "VklEMzJWSUQzMlZJRDMyVklEMzJWSUQzMlZJRDMy";
    return s;
}

// Audio is offered 9, 0 and 101 and is answered with 9 and 101: one codec plus telephone events.
// Each crypto line keeps the tag and suite of the first one offered but carries the SBC's own key,
// and the direction is mirrored, so the video's sendonly becomes recvonly. The fmtp and ssrc-mgr
// lines are not repeated. With no video port set, both media name port 40000.
TEST(SbcAnswer, KeepsEveryMediaWithOneCryptoLineOfTheFirstOfferedSuite)
{
    const auto offer = Sdp::parse(kOffer);
    ASSERT_TRUE(offer);
    EXPECT_EQ(Sdp::answer(*offer, settings()),
              "c=IN IP4 127.0.0.1\n"
              "i=connectionId:1001\n"
              "m=audio 40000 RTP/SAVP 9 101\n"
              "a=rtpmap:9 G722/8000/1\n"
              "a=rtpmap:101 telephone-event/8000\n"
              "a=crypto:2 AES_CM_128_HMAC_SHA1_80 inline:S0VZODBLRVk4MEtFWTgwS0VZODBLRVk4MEtFWTgw\n"
              "a=sendrecv\n"
              "m=video 40000 RTP/SAVP 120\n"
              "a=rtpmap:120 VP8/90000\n"
              "a=crypto:3 AES_CM_128_HMAC_SHA1_32 inline:VklEMzJWSUQzMlZJRDMyVklEMzJWSUQzMlZJRDMy\n"
              "a=recvonly\n");
    // The video line names its own port where it has one.
    auto split = settings();
    split.videoPort = 40002;
    const std::string answer = Sdp::answer(*offer, split);
    EXPECT_NE(answer.find("m=audio 40000 RTP/SAVP 9 101\n"), std::string::npos);
    EXPECT_NE(answer.find("m=video 40002 RTP/SAVP 120\n"), std::string::npos);
    auto held = settings();
    // Hold shows in the session's connection line, which opens the answer; the prefix test looks
    // at nothing after it.
    held.hold = true;
    EXPECT_EQ(Sdp::answer(*offer, held).rfind("c=IN IP4 0.0.0.0\n", 0), 0u);
}

// The direction is mirrored here too: a presenter's sendrecv stays sendrecv, a viewer's recvonly
// becomes sendonly. The screen line has a connection line of its own, because its media goes to
// the data-network server and not to the SBC's media port.
TEST(SbcAnswer, AScreenShareLineNamesTheDataNetworkServerAndItsCertificate)
{
    const std::string audio = "m=audio 65535 RTP/AVP 0\na=rtpmap:0 PCMU/8000/1\n";
    const std::string presenter = audio + "m=qorvane 65534 RTP/AVP 125\na=rtpmap:125 QORVANE/8000\na=force\n"
                                          "a=sendrecv\n";
    const std::string viewer = audio + "m=qorvane 65534 RTP/AVP 125\na=rtpmap:125 QORVANE/8000\na=recvonly\n";
    auto s = settings();
    // Address, port, certificate fingerprint and name. The port appears twice in the expected
    // text, in the m= line and in the internal address.
    s.screen = {"127.0.0.1", 4567, "0a1b2c", "localhost"};
    const std::string server = "m=qorvane 4567 RTP/AVP 125\n"
                               "c=IN IP4 127.0.0.1\n"
                               "a=rtpmap:125 QORVANE/8000\n"
                               "a=crypto:1 SSL_CRT_SHA1 inline:0a1b2c\n"
                               "a=crypto:2 SSL_CRT_CNAME inline:localhost\n"
                               "a=intaddr:127.0.0.1:4567\n";
    const auto p = Sdp::parse(presenter);
    const auto v = Sdp::parse(viewer);
    ASSERT_TRUE(p && v);
    const std::string answer = Sdp::answer(*p, s);
    EXPECT_NE(answer.find("m=audio 40000 RTP/AVP 0\n"), std::string::npos) << answer;
    // Joining the block and the direction in one search shows that nothing stands between them;
    // the presenter's a=force is not echoed.
    EXPECT_NE(answer.find(server + "a=sendrecv\n"), std::string::npos) << answer;
    EXPECT_NE(Sdp::answer(*v, s).find(server + "a=sendonly\n"), std::string::npos);
    // Presenting takes a screen line with a port and a sending direction. A receive-only line, an
    // offer without a screen line and, below, a line with port 0 do not count.
    EXPECT_TRUE(Sdp::presentsScreen(*p));
    EXPECT_FALSE(Sdp::presentsScreen(*v));
    EXPECT_FALSE(Sdp::presentsScreen(*Sdp::parse(audio)));
    // Without a server, and for a line offered without a port, the screen share is refused.
    const std::string refused = "m=qorvane 0 RTP/AVP\n";
    EXPECT_NE(Sdp::answer(*p, settings()).find(refused), std::string::npos) << Sdp::answer(*p, settings());
    EXPECT_EQ(Sdp::answer(*p, settings()).find("4567"), std::string::npos);
    const auto none = Sdp::parse(audio + "m=qorvane 0 RTP/AVP 19\n");
    ASSERT_TRUE(none);
    EXPECT_FALSE(Sdp::presentsScreen(*none));
    // These settings do have a server, so the refusal comes from the offered port 0 alone.
    EXPECT_NE(Sdp::answer(*none, s).find(refused), std::string::npos);
    // Held: the line keeps the session's 0.0.0.0.
    s.hold = true;
    // The search covers the whole answer, so neither the session nor the screen line may name the
    // real address while held.
    EXPECT_EQ(Sdp::answer(*p, s).find("c=IN IP4 127.0.0.1"), std::string::npos);
}

// Refusal comes in two stages. An offer without media, with a port that is no number or with a
// crypto line that has no key gives no value from parse; an offer whose only suite is unknown
// still parses, and answer throws.
TEST(SbcAnswer, RefusesOffersItCannotAnswer)
{
    EXPECT_FALSE(Sdp::parse("c=IN IP4 127.0.0.2\n"));
    EXPECT_FALSE(Sdp::parse("m=audio x RTP/AVP 0\n"));
    EXPECT_FALSE(Sdp::parse("m=audio 1 RTP/SAVP 0\na=crypto:1 AES_CM_128_HMAC_SHA1_80\n"));
    // The short key does not stop the parse, so the key length is enforced only for suites the SBC
    // knows.
    const auto unknown = Sdp::parse("m=audio 1 RTP/SAVP 0\na=crypto:1 F8_128_HMAC_SHA1_80 inline:QQ\n");
    ASSERT_TRUE(unknown);
    EXPECT_THROW(Sdp::answer(*unknown, settings()), std::runtime_error);
}

TEST(SbcAnswer, RefusesPortsPastSixteenBitsAndSrtpKeysOtherThanThirtyBytes)
{
    // An AES_CM_128 key is 16 bytes plus a 14-byte salt. Those 30 bytes are 240 bits, or 40 base64
    // characters of 6 bits without padding.
    const std::string key = "QUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFB";
    const struct {
        std::string offer;
        bool parsed;
    } cases[] = {
        {"m=audio 65535 RTP/AVP 0\n", true},
        {"m=audio 65536 RTP/AVP 0\n", false},
        {"m=audio 999999999 RTP/AVP 0\n", false},
        {"m=audio 1 RTP/SAVP 0\na=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:" + key + "\n", true},
        {"m=audio 1 RTP/SAVP 0\na=crypto:1 AES_CM_128_HMAC_SHA1_32 inline:" + key + "\n", true},
        {"m=audio 1 RTP/SAVP 0\na=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:QUJD\n", false},
        {"m=audio 1 RTP/SAVP 0\na=crypto:1 AES_CM_128_HMAC_SHA1_32 inline:" + key + "QUFB\n", false},
        {"m=audio 1 RTP/SAVP 0\na=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:" + key.substr(0, 39) + "*\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Sdp::parse(c.offer).has_value(), c.parsed) << c.offer;
}

// Forty characters is the length parse demands of a known suite's key, so a new key fits a crypto
// line as it is.
TEST(SbcAnswer, NewKeysAreFortyCharactersAndDiffer)
{
    const std::string a = Sdp::newKey(), b = Sdp::newKey();
    EXPECT_EQ(a.size(), 40u);
    EXPECT_NE(a, b);
}

// The first number is the frame's own id, the second the one it acknowledges. An element without
// text closes itself, one with text gets an end tag, and markup characters in the text are escaped
// so that they cannot end the element early.
TEST(SbcFrames, EnvelopeAndAckBytes)
{
    EXPECT_EQ(Xfl::frame(3, 7, Xfl::element("welcome", {{"version", "65545"}, {"sid", "9"}})),
              "<frame id=\"3\" ack=\"7\"><welcome version=\"65545\" sid=\"9\" /></frame>");
    EXPECT_EQ(Xfl::frame(4, 7, Xfl::element("message", {}, "RESPONSE 1 0\n")),
              "<frame id=\"4\" ack=\"7\"><message>RESPONSE 1 0\n</message></frame>");
    EXPECT_EQ(Xfl::element("response", {{"status", "200"}}, "a<b&\"c\""),
              "<response status=\"200\">a&lt;b&amp;&quot;c&quot;</response>");
    EXPECT_EQ(Xfl::ack(12), "<ack lrfId=\"12\" />");
}

// One frame may carry several elements, and they keep their order. Named and numeric references
// are both decoded, in text and in attributes alike. The ack is read without the space before the
// slash that the SBC's own writer puts there.
TEST(SbcFrames, ReadsWhatTheClientWrites)
{
    const auto f = Xfl::parseFrame("<frame id=\"2\" ack=\"1\"><invite>v&amp;x</invite><message>A 1</message>"
                                   "<hello toNumber=\"500\" userToken=\"t&#38;k\" /></frame>");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->id, 2u);
    EXPECT_EQ(f->ack, 1u);
    ASSERT_EQ(f->elements.size(), 3u);
    EXPECT_EQ(f->elements[0].text, "v&x");
    EXPECT_EQ(f->elements[1].text, "A 1");
    EXPECT_EQ(f->elements[2].attr("userToken"), "t&k");
    EXPECT_EQ(Xfl::parseAck("<ack lrfId=\"5\"/>"), 5u);
}

// Besides broken markup this pins the number range: ids are 32-bit, so 4294967296, which is 2 to
// the 32nd, is refused and not wrapped to 0. Text after the closing tag, an unknown entity and a
// reference to character 0 fail the whole frame, and the ack's element name must match in full.
TEST(SbcFrames, RefusesMalformedInput)
{
    for (const char* bad :
         {"", "<frame>", "<frame id=\"x\"></frame>", "<frame id=\"1\"><a></frame>", "<frame id=\"1\"><a b=c /></frame>",
          "<frame id=\"1\"><a>&bogus;</a></frame>", "<frame id=\"1\"></frame>tail",
          "<frame id=\"99999999999\"></frame>", "<frame id=\"1\"><a>&#0;</a></frame>"})
        EXPECT_FALSE(Xfl::parseFrame(bad)) << bad;
    for (const char* bad : {"<ack />", "<ack lrfId=\"-1\"/>", "<ack lrfId=\"4294967296\"/>", "<ackx lrfId=\"1\"/>"})
        EXPECT_FALSE(Xfl::parseAck(bad)) << bad;
}

} // namespace

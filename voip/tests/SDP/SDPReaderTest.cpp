// Reading the other side's description: the line parser and the parameter set built from it.
#include "../MediaTestSupport/FakeEngines.h"
#include "ASIO/EventLoop.h"
#include "Exception.h"
#include "MediaParams.h"
#include "SDES.h"
#include "SDPParser.h"
#include "TestSupport/LogCapture.h"
#include "VoIPException.h"

#include <gtest/gtest.h>

namespace {

// A hand-written 30-byte key, base64 without padding.
const char* kKey = "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNk";

std::unique_ptr<qv::SDPParser> parse(const std::string& text)
{
    auto p = std::make_unique<qv::SDPParser>();
    p->parse(text.data(), text.size());
    return p;
}

TEST(SDPParserTest, SessionLinesAreIgnoredAndLastLineWithoutEndIsRead)
{
    // The body mixes \r\n with \n and ends without a line end. It is parsed bare and again behind
    // the usual session lines, and both must give the same result.
    std::string body =
        "c=IN IP4 10.1.2.3\r\ni=connectionId:4711\nm=audio 5000 RTP/AVP 0 8\na=rtpmap:0 PCMU/8000\na=recvonly";
    auto plain = parse(body);
    auto full = parse("v=0\no=- 1 1 IN IP4 1.1.1.1\ns=-\nt=0 0\n" + body);
    for (auto* p : {plain.get(), full.get()}) {
        EXPECT_EQ(p->global().connectionAddress, "10.1.2.3");
        EXPECT_EQ(p->global().connectionId, 4711u);
        ASSERT_EQ(p->media().size(), 1u);
        const auto& m = *p->media()[0];
        EXPECT_EQ(m.kind, qv::SDPParser::Media::Audio);
        EXPECT_EQ(m.transport, qv::SDPParser::Media::RTP_AVP);
        EXPECT_EQ(m.port, 5000u);
        // The m line has no address of its own; the section takes it from the c line above it.
        EXPECT_EQ(m.connectionAddress, "10.1.2.3");
        ASSERT_EQ(m.payloads.size(), 2u);
        EXPECT_EQ(m.payloads[0].encodingName, "PCMU");
        EXPECT_EQ(m.payloads[0].encodingText, "PCMU/8000");
        // Payload 8 has no rtpmap line. It still keeps its place in the list, with an empty name.
        EXPECT_EQ(m.payloads[1].encodingName, "");
        EXPECT_EQ(m.direction, 1);
    }
}

TEST(SDPParserTest, RepeatedMediaNameReplacesTheFirstSection)
{
    TestSupport::LogCapture log;
    auto p =
        parse("m=audio 5000 RTP/AVP 0\na=rtpmap:0 PCMU/8000\nm=audio 6000 RTP/SAVP 8\na=intaddr:192.168.0.9:7000\n");
    // The second audio section starts afresh: payload 0 and its rtpmap are gone with the first,
    // and only attributes read after the second m line are kept.
    ASSERT_EQ(p->media().size(), 1u);
    const auto& m = *p->media()[0];
    EXPECT_EQ(m.port, 6000u);
    EXPECT_EQ(m.transport, qv::SDPParser::Media::RTP_SAVP);
    ASSERT_EQ(m.payloads.size(), 1u);
    EXPECT_EQ(m.payloads[0].type, 8u);
    EXPECT_EQ(m.attributes, (std::vector<std::string>{"intaddr:192.168.0.9:7000"}));
    EXPECT_EQ(m.internalAddress, "192.168.0.9");
    EXPECT_EQ(m.internalPort, 7000u);
    EXPECT_TRUE(log.has("Media [audio] already found in this SDP"));
}

TEST(SDPParserTest, BadLinesAreLoggedAndSkipped)
{
    TestSupport::LogCapture log;
    // The bare audio line creates no section. The fax line does, despite its unknown type and
    // transport, and the two bad rtpmap lines after it are logged without ending the parse. Hence
    // two sections, with video at index 1.
    auto p = parse("m=audio\na=rtpmap:0 PCMU/8000\nm=fax 7 UDP 1\na=rtpmap:1\na=rtpmap:9 G722/8000\n"
                   "m=video 0 RTP/AVP 120\na=sendonly\n");
    EXPECT_TRUE(log.has("SDPParser - bad media line [audio]"));
    EXPECT_TRUE(log.has("Unknown media type [fax]"));
    EXPECT_TRUE(log.has("Unknown media transport [UDP]"));
    EXPECT_TRUE(log.has("Bad RTP Map value [1]"));
    EXPECT_TRUE(log.has("RTP MAP entry not found for [9 G722/8000]"));
    ASSERT_EQ(p->media().size(), 2u);
    // Port 0 passes the parser unchanged; refusing such audio is left to MediaParams, as the
    // selection table below shows.
    EXPECT_EQ(p->media()[1]->port, 0u);
    EXPECT_EQ(p->media()[1]->direction, -1);
}

class ParamsFromSDPTest : public ::testing::Test {
protected:
    // For descriptions that must be accepted, since value() is taken without a check. Use
    // refused() where a failure is possible.
    qv::MediaParams::Ptr remote(const std::string& sdp)
    {
        return qv::MediaParams::paramsFromSDPOffer(sdp, *local).value();
    }
    // Why the description is refused: the failure's text, or the address parser's exception.
    std::string refused(const std::string& sdp)
    {
        try {
            const auto set = qv::MediaParams::paramsFromSDPOffer(sdp, *local);
            // An accepted description gives an empty string, so callers can test acceptance and
            // the reason through one return value.
            return set ? "" : set.message();
        } catch (const std::exception& e) {
            return e.what();
        }
    }

    MediaTest::ScopedFakeEngines engines;
    ASIO::EventLoop loop{false};
    // Declared last because it is built with the address of loop, which must therefore be created
    // earlier and destroyed later.
    qv::MediaParams::Ptr local = std::make_shared<qv::MediaParams>(nullptr, &loop);
};

TEST_F(ParamsFromSDPTest, AnswerGivesEndpointCodecDirectionAndKeys)
{
    auto set = remote(std::string("c=IN IP4 127.0.0.1\ni=connectionId:77\nm=audio 40000 RTP/SAVP 0 101\n"
                                  "a=rtpmap:0 PCMU/8000/1\na=crypto:3 AES_CM_128_HMAC_SHA1_32 inline:") +
                      kKey + "\na=sendonly\na=intaddr:10.0.0.5:40002\n");
    EXPECT_EQ(set->mediaMask(), 1u);
    EXPECT_EQ(set->connectionId(), 77u);
    EXPECT_EQ(set->endpoint(1)->address, "127.0.0.1");
    EXPECT_EQ(set->endpoint(1)->port, 40000);
    EXPECT_EQ(set->internalEndpoint(1)->address, "10.0.0.5");
    EXPECT_EQ(set->endpoint(2).message(), "No endpoint for type=2");
    // Payload 101 is offered without an rtpmap line and adds no codec; only PCMU, codec 5,
    // remains.
    EXPECT_EQ(set->codecs(), (std::vector<int32_t>{5}));
    // The direction is turned round to this side's view: the parser reports the other side's
    // sendonly as -1, and the set gives 1, the value the parser uses for recvonly.
    EXPECT_EQ(set->direction(1), 1);
    // The inline text is stored decoded: 40 base64 characters become the 30 key bytes.
    EXPECT_EQ(set->cryptoKey(1, qv::CS_AES_CM_128_HMAC_SHA1_32), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd");
    EXPECT_EQ(set->mediaState(1), 4);
}

// The other side's description reaches the debug log as one line, its keys left out.
TEST_F(ParamsFromSDPTest, TheDescriptionIsLoggedWithoutItsKeys)
{
    TestSupport::LogCapture log;
    remote(std::string("c=IN IP4 127.0.0.1\nm=audio 40000 RTP/SAVP 0\na=rtpmap:0 PCMU/8000/1\n"
                       "a=crypto:3 AES_CM_128_HMAC_SHA1_32 inline:") +
           kKey + "\n");
    const std::string lines = log.lines();
    const size_t at = lines.find("MediaParams::paramsFromSDPOffer:");
    ASSERT_NE(at, std::string::npos) << lines;
    // Cuts out just the line with the description. Finding both the m line and the rtpmap line in
    // it proves that the line ends of the text were not logged as such.
    const std::string line = lines.substr(at, lines.find('\n', at) - at);
    EXPECT_NE(line.find("m=audio 40000 RTP/SAVP 0"), std::string::npos) << line;
    EXPECT_NE(line.find("a=rtpmap:0 PCMU/8000/1"), std::string::npos) << line;
    // Searches the whole capture and not only that line, so a key logged anywhere else during the
    // call fails the test too.
    EXPECT_EQ(lines.find(kKey), std::string::npos) << lines;
}

// A mask of 0 marks a row that must be refused. That happens when no audio payload is mapped (even
// if video is), when PCMU comes with a 16000 clock, and when the port is 0. The row led by payload
// 22 gives mask 2 and five codecs although only PCMU is mapped.
TEST_F(ParamsFromSDPTest, AudioSelectionTable)
{
    struct Case {
        const char* media;
        uint32_t mask;
        std::vector<int32_t> codecs;
    } cases[] = {
        {"m=audio 5 RTP/AVP 0 8\na=rtpmap:0 PCMU/8000\n", 1, {5}},
        {"m=audio 5 RTP/AVP 0 8\nm=video 6 RTP/AVP 120\na=rtpmap:120 VP8\n", 0, {}},
        {"m=audio 5 RTP/AVP 22 0\na=rtpmap:0 PCMU/8000\n", 2, {0, 1, 2, 3, 5}},
        {"m=audio 5 RTP/AVP 111\na=rtpmap:111 opus/48000/2\n", 1, {2}},
        {"m=audio 5 RTP/AVP 9\na=rtpmap:9 G722/8000/1\n", 1, {3}},
        {"m=audio 5 RTP/AVP 0\na=rtpmap:0 PCMU/16000\n", 0, {}},
        {"m=audio 0 RTP/AVP 0\na=rtpmap:0 PCMU/8000\n", 0, {}},
    };
    // The variable is set only around setDefaultCodecs and removed before the rows run, so it does
    // not leak into other tests in the process.
    setenv("ZN_AUDIO_CODEC_ISAC32", "1", 1);
    local->setDefaultCodecs();
    unsetenv("ZN_AUDIO_CODEC_ISAC32");
    for (const auto& c : cases) {
        std::string sdp = std::string("c=IN IP4 127.0.0.1\n") + c.media;
        if (c.mask == 0) {
            EXPECT_EQ(refused(sdp), "Couldn't init Media Params from SDP offer") << c.media;
            continue;
        }
        auto set = remote(sdp);
        EXPECT_EQ(set->mediaMask(), c.mask) << c.media;
        EXPECT_EQ(set->codecs(), c.codecs) << c.media;
    }
}

TEST_F(ParamsFromSDPTest, CryptoFailures)
{
    // RTP/SAVP demands a key, so the missing crypto line is an error here, while the same section
    // over RTP/AVP would be accepted.
    EXPECT_EQ(refused("c=IN IP4 127.0.0.1\nm=audio 5 RTP/SAVP 0\na=rtpmap:0 PCMU/8000\n"),
              "Failed to init crypto suites from SDP offer");
    // Suite names are case-sensitive: the lower-case spelling of a supported suite is refused by
    // name.
    EXPECT_EQ(refused("c=IN IP4 127.0.0.1\nm=audio 5 RTP/SAVP 0\na=rtpmap:0 PCMU/8000\na=crypto:1 "
                     "aes_cm_128_hmac_sha1_80 inline:" +
                     std::string(kKey) + "\n"),
              "unsupported crypto suite [aes_cm_128_hmac_sha1_80]");
    auto plain = remote("c=IN IP4 127.0.0.1\nm=audio 5 RTP/AVP 0\na=rtpmap:0 PCMU/8000\na=crypto:1 "
                        "AES_CM_128_HMAC_SHA1_80 inline:" +
                        std::string(kKey) + "\n");
    // Over plain RTP/AVP the crypto line does no harm, but its key is not kept.
    EXPECT_EQ(plain->cryptoKey(1, qv::CS_AES_CM_128_HMAC_SHA1_80), "");
    EXPECT_EQ(refused("c=IN IP4 not-an-address\nm=audio 5 RTP/AVP 0\na=rtpmap:0 PCMU/8000\n").empty(), false);
}

// An address that is no IP address is refused with the reader's error, not thrown.
TEST_F(ParamsFromSDPTest, AMediaAddressThatIsNoIpAddressIsRefusedWithItsError)
{
    // The second address has the right shape but an octet above 255, so a check of the form alone
    // would let it through.
    for (const char* address : {"not-an-address", "300.1.1.1"}) {
        const std::string sdp = std::string("c=IN IP4 ") + address + "\nm=audio 5 RTP/AVP 0\na=rtpmap:0 PCMU/8000\n";
        // Calls the reader directly instead of refused(), which also catches exceptions and would
        // hide a throw.
        const auto set = qv::MediaParams::paramsFromSDPOffer(sdp, *local);
        ASSERT_FALSE(set) << address;
        EXPECT_EQ(set.error(), qv::Error::BadMediaAddress) << address;
        EXPECT_EQ(set.message(), std::string("wrong media address [") + address + "]");
    }
}

// A port past 65535 is refused, not cut to 16 bits (65541 would become 5, 2^32 + 5 too).
TEST_F(ParamsFromSDPTest, MediaPortsOutsideTheirRangeAreRefused)
{
    // The last value does not fit 32 bits either; cut down to 16 bits it would pass as port 59391.
    for (const char* port : {"65536", "65541", "4294967301", "99999999999"}) {
        const std::string sdp = std::string("c=IN IP4 127.0.0.1\nm=audio ") + port + " RTP/AVP 0\na=rtpmap:0 PCMU/8000\n";
        EXPECT_FALSE(refused(sdp).empty()) << port;
        // The main port is a valid 5 here, so a refusal can only come from the internal address.
        const std::string internal =
            "c=IN IP4 127.0.0.1\nm=audio 5 RTP/AVP 0\na=rtpmap:0 PCMU/8000\na=intaddr:192.168.0.9:" + std::string(port) +
            "\n";
        EXPECT_FALSE(refused(internal).empty()) << "internal " << port;
    }
    // The highest legal port is still accepted, which pins the limit from the other side.
    EXPECT_EQ(refused("c=IN IP4 127.0.0.1\nm=audio 65535 RTP/AVP 0\na=rtpmap:0 PCMU/8000\n"), "");
}

TEST_F(ParamsFromSDPTest, ScreenSharingCarriesCertificateDetails)
{
    // The fingerprint is hex text in either letter case, so 0aFF10 becomes three bytes, while the
    // certificate name is kept as written. Unlike the audio key above, both values are kept
    // although the transport is RTP/AVP.
    auto set = remote("c=IN IP4 127.0.0.1\nm=qorvane 7000 RTP/AVP 125\na=crypto:4 SSL_CRT_SHA1 inline:0aFF10\n"
                      "a=crypto:5 SSL_CRT_CNAME inline:bridge.example\n");
    EXPECT_EQ(set->mediaMask(), 4u);
    EXPECT_EQ(set->cryptoKey(4, qv::CS_SSL_CRT_SHA1), std::string("\x0a\xff\x10", 3));
    EXPECT_EQ(set->cryptoKey(4, qv::CS_SSL_CRT_CNAME), "bridge.example");
}

} // namespace

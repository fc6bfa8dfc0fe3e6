// SDES crypto lines: reading, writing and negotiation.
#include "Exception.h"
#include "SDES.h"
#include "VoIPException.h"

#include <gtest/gtest.h>

namespace {

// Thirty bytes divide evenly by three, so the text is 40 characters and needs no padding.
const std::string kKey = "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNk"; // "ABCD...abcd", 30 bytes

// An empty result means that the attribute was accepted, so each expected error in the table must
// be non-empty.
std::string parseError(const std::string& attribute)
{
    const auto list = qv::SDES::parse({attribute});
    return list ? "" : list.message();
}

// Attributes come without their "a=", and repeated spaces between the fields don't matter. How the
// key text is read depends on the suite: base64 for the AES suite, hex for SSL_CRT_SHA1 ("00ff"
// gives two bytes), and plain text, inner space included, for SSL_CRT_CNAME.
TEST(SDESTest, ReadsEachSuiteAndSkipsOtherAttributes)
{
    auto list = qv::SDES::parse({"rtpmap:0 PCMU/8000", "crypto:2  AES_CM_128_HMAC_SHA1_80   inline:" + kKey,
                                 "crypto:7 SSL_CRT_SHA1 inline:00ff", "crypto:9 SSL_CRT_CNAME inline:a b"})
                    .value();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].tag, 2u);
    EXPECT_EQ(list[0].suite, qv::CS_AES_CM_128_HMAC_SHA1_80);
    EXPECT_EQ(list[0].key, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd");
    // The length is given because the key starts with a zero byte, where a plain literal would end
    // at once.
    EXPECT_EQ(list[1].key, std::string("\x00\xff", 2));
    EXPECT_EQ(list[2].key, "a b");
}

TEST(SDESTest, MalformedLinesTable)
{
    using qv::MTE::Error;
    // Suite names are matched with their case. In the last row everything after "inline:" is taken
    // as key text, so the extra " 2^20" makes the base64 bad instead of being skipped.
    struct Case {
        std::string attribute, error;
        Error reason;
    } cases[] = {
        {"crypto:1 AES_CM_128_HMAC_SHA1_80", "malformed crypto format [1 AES_CM_128_HMAC_SHA1_80]",
         Error::MalformedCrypto},
        {"crypto:1 AES_CM_128_HMAC_SHA1_80 key:" + kKey, "malformed crypto key format [key:" + kKey + "]",
         Error::MalformedCryptoKey},
        {"crypto:1 aes_cm_128_hmac_sha1_80 inline:" + kKey, "unsupported crypto suite [aes_cm_128_hmac_sha1_80]",
         Error::UnsupportedSuite},
        {"crypto:1 AES_CM_128_HMAC_SHA1_80 inline:" + kKey + " 2^20", "bad base64 text", Error::BadBase64},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseError(c.attribute), c.error) << c.attribute;
        EXPECT_EQ(qv::SDES::parse({c.attribute}).error(), c.reason) << c.attribute;
    }
}

// The remote side lists the 32-bit tag first, so the local entry with tag 3 wins over tag 2,
// though the local list has them the other way round. The survivor keeps its own tag and key, not
// those of the remote line.
TEST(SDESTest, NegotiationFollowsTheRemoteOrder)
{
    auto local = qv::SDES::generate(true).value();
    ASSERT_EQ(local.size(), 2u);
    EXPECT_EQ(local[0].key.size(), 30u);
    EXPECT_NE(local[0].key, local[1].key);
    qv::CryptoList remote{{1, qv::CS_AES_CM_128_HMAC_SHA1_32, "k"}, {2, qv::CS_AES_CM_128_HMAC_SHA1_80, "k"}};
    // Copied first, because negotiate cuts the local list down in place.
    std::string tag3Key = local[1].key;
    ASSERT_TRUE(qv::SDES::negotiate(local, remote).ok());
    ASSERT_EQ(local.size(), 1u);
    EXPECT_EQ(local[0].tag, 3u);
    EXPECT_EQ(local[0].key, tag3Key);

    auto again = qv::SDES::generate(true).value();
    qv::CryptoList certificates{{4, qv::CS_SSL_CRT_SHA1, "x"}, {5, qv::CS_SSL_CRT_CNAME, "y"}};
    const auto refused = qv::SDES::negotiate(again, certificates);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.message(), "Crypto suites negotiation failure");
    // A refused negotiation leaves the local list as it was.
    EXPECT_EQ(again.size(), 2u);
    EXPECT_TRUE(qv::SDES::generate(false).value().empty());
}

// The 20-byte key shows the dropped padding: six groups of three bytes give 24 characters and the
// last two bytes give three more, 27 in all, where padded base64 would end in '='.
TEST(SDESTest, WrittenKeysHaveNoPaddingAndReadBack)
{
    qv::CryptoList list{{2, qv::CS_AES_CM_128_HMAC_SHA1_80, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd"},
                        {3, qv::CS_AES_CM_128_HMAC_SHA1_32, std::string(20, '\x01')}};
    std::string text = qv::SDES::write(list);
    EXPECT_EQ(text, "a=crypto:2 AES_CM_128_HMAC_SHA1_80 inline:" + kKey +
                        "\na=crypto:3 AES_CM_128_HMAC_SHA1_32 inline:AQEBAQEBAQEBAQEBAQEBAQEBAQE\n");
    std::vector<std::string> attributes;
    // Each step takes one line without its "a=" (the 2) and its newline, the form parse expects.
    // The last line is only found because the text ends in a newline.
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        attributes.push_back(text.substr(start + 2, end - start - 2));
    auto back = qv::SDES::parse(attributes).value();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].key, list[0].key);
    EXPECT_EQ(back[1].key, std::string(20, '\x01'));
}

// Encoding pads, while decoding takes text with or without padding, and padding alone gives
// nothing. The '-' of the URL alphabet is refused here, though fromBase64Key takes it.
TEST(SDESTest, Base64Table)
{
    EXPECT_EQ(qv::base64Encode("f"), "Zg==");
    EXPECT_EQ(qv::base64Encode("fo"), "Zm8=");
    EXPECT_EQ(qv::base64Encode("foo"), "Zm9v");
    EXPECT_EQ(qv::base64Decode("Zg").value(), "f");
    EXPECT_EQ(qv::base64Decode("Zm8=").value(), "fo");
    EXPECT_EQ(qv::base64Decode("===").value(), "");
    EXPECT_EQ(qv::base64Decode("").value(), "");
    const auto bad = qv::base64Decode("Zm-v");
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error(), qv::MTE::Error::BadBase64);
}

TEST(SDESTest, FromBase64KeyReadsBothAlphabets)
{
    // "+/8=" and "-_8" both decode to FB FF.
    const struct {
        const char* text;
        std::string key;
    } cases[] = {{"+/8=", "\xFB\xFF"}, {"-_8", "\xFB\xFF"}, {"Zm9v", "foo"}, {"", ""}};
    // Empty text is no error: it still gives one entry, with tag 2 and an empty key.
    for (const auto& c : cases) {
        const auto list = qv::SDES::fromBase64Key(c.text, qv::CS_AES_CM_128_HMAC_SHA1_80);
        ASSERT_TRUE(list.ok()) << c.text;
        ASSERT_EQ(list.value().size(), 1u);
        EXPECT_EQ(list.value()[0].tag, 2u);
        EXPECT_EQ(list.value()[0].key, c.key) << c.text;
    }
    // Five characters leave one over after the first group; its six bits can't make a byte, so the
    // text is refused.
    const auto cut = qv::SDES::fromBase64Key("Zm9vY", qv::CS_AES_CM_128_HMAC_SHA1_32);
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.error(), qv::MTE::Error::BadBase64);
}

} // namespace

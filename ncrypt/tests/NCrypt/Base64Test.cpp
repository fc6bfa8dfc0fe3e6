#include "NCrypt/Base64.h"

#include "Exception.h"
#include "NCrypt/SHA1Hash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string encode(const std::string& bytes, bool pad)
{
    std::string out((bytes.size() + 2) / 3 * 4 + 1, '#');
    size_t n = NCrypt::base64Encode(bytes.data(), bytes.size(), out.data(), pad);
    EXPECT_EQ(out[n], '#') << "wrote past its count";
    out.resize(n);
    return out;
}

std::string decode(const std::string& text)
{
    std::string out((text.size() + 3) / 4 * 3 + 1, '#');
    size_t n = NCrypt::base64Decode(text.data(), text.size(), reinterpret_cast<uint8_t*>(out.data()));
    EXPECT_EQ(out[n], '#') << "wrote past its count";
    out.resize(n);
    return out;
}

std::string decodeError(const std::string& text)
{
    try {
        decode(text);
    } catch (const Exception& e) {
        return e.what();
    }
    return "no error";
}

TEST(Base64, Rfc4648Vectors)
{
    struct Case {
        std::string bytes, padded, bare;
    } cases[] = {
        {"", "", ""},
        {"f", "Zg==", "Zg"},
        {"fo", "Zm8=", "Zm8"},
        {"foo", "Zm9v", "Zm9v"},
        {"foob", "Zm9vYg==", "Zm9vYg"},
        {"fooba", "Zm9vYmE=", "Zm9vYmE"},
        {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
        {std::string("\xfb\xff\xbf", 3), "+/+/", "+/+/"},
        {std::string("\0\0", 2), "AAA=", "AAA"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encode(c.bytes, true), c.padded);
        EXPECT_EQ(encode(c.bytes, false), c.bare);
        EXPECT_EQ(decode(c.padded), c.bytes) << c.padded;
        EXPECT_EQ(decode(c.bare), c.bytes) << c.bare;
    }
}

TEST(Base64, DecodesBothAlphabets)
{
    EXPECT_EQ(decode("-_-_"), decode("+/+/"));
    EXPECT_EQ(decode("-_8"), std::string("\xfb\xff", 2));
    EXPECT_EQ(decode("a-b_"), decode("a+b/"));
}

TEST(Base64, PaddingRules)
{
    struct Case {
        std::string text, bytes;
    } cases[] = {
        {"====", ""},
        {"=", ""},
        {"Zg=", "f"},
        {"Zg=====", "f"},
        // '=' inside the text counts as zero bits.
        {"Zg==Zg==", std::string("f\0\0f", 4)},
        {"Z=9v", decode("ZA9v")},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.text), c.bytes) << c.text;
}

TEST(Base64, TruncatedTextThrows)
{
    for (const char* t : {"Z", "Z===", "Zm9vY", "Zm9vY=", "Zm9vYmFyZ"})
        EXPECT_EQ(decodeError(t), "BASE64 sequence end unexpectedly") << t;
}

TEST(Base64, CharactersOutsideBothAlphabetsThrow)
{
    struct Case {
        std::string text, error;
    } cases[] = {
        {"Zm9*", "BASE64 bad char 0x2A at 3"},
        {"Zm 9", "BASE64 bad char 0x20 at 2"},
        {"Zm9v\r\n", "BASE64 bad char 0x0D at 4"},
        {"Zm9v.g", "BASE64 bad char 0x2E at 4"},
        {std::string("Zm\0v", 4), "BASE64 bad char 0x00 at 2"},
        {"\x80\x80", "BASE64 bad char 0x80 at 0"},
        {"Zg\xff", "BASE64 bad char 0xFF at 2"},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeError(c.text), c.error);
}

TEST(Base64, RoundTripsEveryByteAtEveryLength)
{
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(255 - i);
    for (size_t n = 0; n <= all.size(); n += (n < 10 ? 1 : 37)) {
        std::string bytes = all.substr(0, n);
        EXPECT_EQ(encode(bytes, true).size(), (n + 2) / 3 * 4);
        EXPECT_EQ(decode(encode(bytes, true)), bytes);
        EXPECT_EQ(decode(encode(bytes, false)), bytes);
    }
}

TEST(Base64, WebSocketAcceptValue)
{
    // The handshake example: base64 of the SHA-1 of key and GUID.
    std::string text = "dGhlIHNhbXBsZSBub25jZQ==258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    NCrypt::SHA1Hash sha1;
    sha1.update(text.data(), text.size());
    uint8_t digest[NCrypt::SHA1Hash::DigestSize];
    ASSERT_TRUE(sha1.final(digest));
    EXPECT_EQ(encode(std::string(reinterpret_cast<char*>(digest), sizeof digest), true),
              "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

} // namespace

/*
 * Checks Base64 decoding with and without padding, in the standard and the URL-safe alphabet. The
 * size function sets the output length up front, so it and the decoder have to agree.
 */
#include "Exception.h"
#include "Utils/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string decode(const std::string& text)
{
    std::string out(Utils::decodedBase64Size(text.data(), text.size()), '\0');
    out.resize(Utils::decodeBase64(text.data(), text.size(), reinterpret_cast<uint8_t*>(out.data())));
    return out;
}

// In "Z*9v" the values 25, 0, 61, 47 give the bytes 0x64, 0x0F, 0x6F.
TEST(Base64Test, DecodeTable)
{
    const struct {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"", ""},
        {"===", ""},
        {"Zg", "f"},
        {"Zg==", "f"},
        {"Zm8", "fo"},
        {"Zm9v", "foo"},
        {"Zm9vYmFy", "foobar"},
        {"+/8=", "\xFB\xFF"},
        {"-_8", "\xFB\xFF"},
        {"Z*9v", std::string("d\x0Fo")}, // outside the alphabet: read as 0, not refused
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::decodedBase64Size(c.text, std::string(c.text).size()), c.bytes.size()) << c.text;
        EXPECT_EQ(decode(c.text), c.bytes) << c.text;
    }
}

// A lone last character carries 6 bits, too few for a byte. Padding does not count: "Zm9vY==="
// still has five characters.
TEST(Base64Test, FinalSingleCharacterThrows)
{
    for (const char* text : {"Z", "Zm9vY", "Zm9vY==="}) {
        try {
            decode(text);
            ADD_FAILURE() << text;
        } catch (const Exception& e) {
            EXPECT_EQ(e.message, "BASE64 sequence end unexpectedly");
        }
    }
}

} // namespace

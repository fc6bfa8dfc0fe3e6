/*
 * Pins the wire form of values, calls and replies. The first two tests encode from tables, compare
 * the hex text with fixed strings and decode the bytes again, so a change made alike in encoder
 * and decoder still fails. The last test feeds the three decoders broken input and expects an
 * empty optional. The name in each row goes to SCOPED_TRACE, which tells the row that failed.
 */
#include "Channel/Codec.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Channel;
using Bytes8 = std::vector<uint8_t>;

namespace {

// Writes lowercase pairs with one space between them: {0x0a, 0xff} gives "0a ff". An empty buffer
// gives "", which the not implemented reply relies on.
std::string hex(const Bytes8& b)
{
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (uint8_t c : b) {
        if (!s.empty()) s += ' ';
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

} // namespace

TEST(ChannelCodec, EachTypeHasItsGoldenBytes)
{
    Map map;
    map.push_back({Value("a"), Value(int32_t{1})});
    map.push_back({Value(int32_t{2}), Value()});
    // The first byte is the type tag. Numbers follow with the low byte first, so -2 is fe ff ff
    // ff. Lengths count bytes, not characters, so the accented letter takes two of the three; a
    // map counts pairs.
    const struct {
        const char* what;
        Value value;
        const char* bytes;
    } cases[] = {
        {"null", Value(), "00"},
        {"false", Value(false), "01"},
        {"true", Value(true), "02"},
        {"int32", Value(int32_t{-2}), "03 fe ff ff ff"},
        {"int32 max", Value(std::numeric_limits<int32_t>::max()), "03 ff ff ff 7f"},
        {"int64", Value(int64_t{0x0102030405060708}), "04 08 07 06 05 04 03 02 01"},
        {"double", Value(1.5), "05 00 00 00 00 00 00 f8 3f"},
        {"string", Value("h\xc3\xa9"), "06 03 68 c3 a9"},
        {"empty string", Value(""), "06 00"},
        {"bytes", Value(Bytes{{0x00, 0xff}}), "07 02 00 ff"},
        {"list", Value(List{Value(true), Value("x")}), "08 02 02 06 01 78"},
        {"map", Value(map), "09 02 06 01 61 03 01 00 00 00 03 02 00 00 00 00"},
        {"long string length", Value(std::string(200, 'z')), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes8 enc = Codec::encodeValue(c.value);
        // A null bytes field marks the long string, of which only tag and length are compared. 200
        // is over 127, so its low seven bits, 0x48, go out with the high bit set as c8, and the
        // remaining 1 follows as 01.
        if (c.bytes)
            EXPECT_EQ(hex(enc), c.bytes);
        else
            EXPECT_EQ(hex(Bytes8(enc.begin(), enc.begin() + 3)), "06 c8 01"); // 200 as LEB128
        std::optional<Value> back = Codec::decodeValue(enc);
        ASSERT_TRUE(back);
        EXPECT_TRUE(*back == c.value);
    }
}

TEST(ChannelCodec, CallAndItsRepliesHaveTheirGoldenBytes)
{
    Map args;
    args.push_back({Value("name"), Value("conf")});
    Bytes8 call = Codec::encodeCall({"createWindow", Value(args)});
    EXPECT_EQ(hex(call), "06 0c 63 72 65 61 74 65 57 69 6e 64 6f 77 09 01 06 04 6e 61 6d 65 06 04 63 6f 6e 66");
    std::optional<MethodCall> back = Codec::decodeCall(call);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->method, "createWindow");
    ASSERT_TRUE(back->args.find("name"));
    EXPECT_EQ(*back->args.find("name")->get<std::string>(), "conf");
    EXPECT_EQ(back->args.find("params"), nullptr);

    // A call without arguments still carries a null value, the closing 00, as decodeCall refuses a
    // name with nothing after it.
    EXPECT_EQ(hex(Codec::encodeCall({"wakeUpQueue", {}})), "06 0b 77 61 6b 65 55 70 51 75 65 75 65 00");

    const struct {
        const char* what;
        Reply reply;
        const char* bytes;
    } replies[] = {
        {"success without value", Reply::success(), "00 00"},
        {"success with value", Reply::success(Value(int32_t{7})), "00 03 07 00 00 00"},
        {"error", Reply::error("E1", "bad", Value(true)), "01 06 02 45 31 06 03 62 61 64 02"},
        {"error without message", Reply::error("E1"), "01 06 02 45 31 00 00"},
        {"not implemented", Reply::notImplemented(), ""},
    };
    for (const auto& c : replies) {
        SCOPED_TRACE(c.what);
        Bytes8 enc = Codec::encodeReply(c.reply);
        EXPECT_EQ(hex(enc), c.bytes);
        // Zero bytes must decode to NotImplemented here, whereas decodeValue refuses empty input.
        std::optional<Reply> r = Codec::decodeReply(enc);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->kind, c.reply.kind);
        EXPECT_TRUE(r->value == c.reply.value);
        EXPECT_EQ(r->code, c.reply.code);
        EXPECT_EQ(r->message, c.reply.message);
        EXPECT_TRUE(r->details == c.reply.details);
    }
}

TEST(ChannelCodec, MalformedInputIsRefused)
{
    // Each 08 01 pair opens a list of one element. The loop with <= wraps the null in kMaxDepth +
    // 1 lists, the one with < in exactly kMaxDepth, so the limit is pinned from both sides.
    Bytes8 deep;
    for (uint32_t i = 0; i <= Codec::kMaxDepth; ++i) deep.insert(deep.end(), {0x08, 0x01});
    deep.push_back(0x00);
    Bytes8 justDeepEnough;
    for (uint32_t i = 0; i < Codec::kMaxDepth; ++i) justDeepEnough.insert(justDeepEnough.end(), {0x08, 0x01});
    justDeepEnough.push_back(0x00);
    // The length 80 80 80 80 08 puts 8 at bit 28, which is 2^31. The list count is 2^31 - 1 with a
    // single byte left. The map claims two pairs, so four values, and holds three.
    const struct {
        const char* what;
        Bytes8 bytes;
        bool ok;
    } cases[] = {
        {"empty", {}, false},
        {"unknown tag", {0x0a}, false},
        {"short int32", {0x03, 1, 2, 3}, false},
        {"short int64", {0x04, 1, 2, 3, 4, 5, 6, 7}, false},
        {"string past the end", {0x06, 0x05, 'a'}, false},
        {"length of six bytes", {0x06, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}, false},
        {"length of 2^31", {0x07, 0x80, 0x80, 0x80, 0x80, 0x08}, false},
        {"list count past the bytes", {0x08, 0xff, 0xff, 0xff, 0xff, 0x07, 0x00}, false},
        {"map count past the bytes", {0x09, 0x02, 0x00, 0x00, 0x00}, false},
        {"trailing byte", {0x00, 0x00}, false},
        {"nesting past the limit", deep, false},
        {"nesting at the limit", justDeepEnough, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Codec::decodeValue(c.bytes).has_value(), c.ok);
    }
    const struct {
        const char* what;
        Bytes8 bytes;
    } calls[] = {
        {"name not a string", {0x03, 0, 0, 0, 0, 0x00}},
        {"no argument", {0x06, 0x01, 'x'}},
        {"trailing byte", {0x06, 0x01, 'x', 0x00, 0x00}},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Codec::decodeCall(c.bytes));
    }
    // Empty input is left out since it is a valid reply. The last two rows use 06 00, an empty
    // string, as code, so it is the message or the missing details that gets them refused.
    const struct {
        const char* what;
        Bytes8 bytes;
    } replies[] = {
        {"unknown envelope", {0x02, 0x00}},
        {"success without value", {0x00}},
        {"error code not a string", {0x01, 0x00, 0x00, 0x00}},
        {"error message a number", {0x01, 0x06, 0x00, 0x03, 0, 0, 0, 0, 0x00}},
        {"error without details", {0x01, 0x06, 0x00, 0x00}},
    };
    for (const auto& c : replies) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Codec::decodeReply(c.bytes));
    }
}

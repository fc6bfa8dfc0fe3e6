#pragma once
// Channel::Codec: the tagged codec of the method channel, the same on both sides.
//
// A value is one tag byte and its payload; numbers are little-endian:
//   0x00 null          0x01 false          0x02 true
//   0x03 int32 (4 B)   0x04 int64 (8 B)    0x05 double (8 B, IEEE 754)
//   0x06 string: length, UTF-8 bytes       0x07 bytes: length, bytes
//   0x08 list: count, values               0x09 map: count, key and value of each entry
// Lengths and counts are unsigned LEB128 of at most 5 bytes and below 2^31.
// A call is the method name as a string value followed by one argument value (null: none).
// A reply is empty (not implemented), or 0x00 and the result value (success), or 0x01, the code
// as a string value, the message as a string or null value, and the details value (error).
// A message is exactly one call or reply: trailing bytes fail the decoding.
// Decoding checks every length against the bytes left and nests at most kMaxDepth containers.
// Thread: any (no state).
#include "Channel/MethodCall.h"
#include "Channel/Reply.h"
#include "Channel/Value.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Channel::Codec {

enum Tag : uint8_t {
    TagNull = 0x00,
    TagFalse = 0x01,
    TagTrue = 0x02,
    TagInt32 = 0x03,
    TagInt64 = 0x04,
    TagDouble = 0x05,
    TagString = 0x06,
    TagBytes = 0x07,
    TagList = 0x08,
    TagMap = 0x09,
};

enum ReplyTag : uint8_t { ReplySuccess = 0x00, ReplyError = 0x01 };

constexpr uint32_t kMaxDepth = 64;
constexpr uint32_t kMaxLength = 0x7FFFFFFFu;

using Message = std::vector<uint8_t>;

void appendValue(Message& out, const Value& v);
Message encodeValue(const Value& v);
Message encodeCall(const MethodCall& call);
Message encodeReply(const Reply& reply);

[[nodiscard]] std::optional<Value> decodeValue(std::span<const uint8_t> in);
[[nodiscard]] std::optional<MethodCall> decodeCall(std::span<const uint8_t> in);
[[nodiscard]] std::optional<Reply> decodeReply(std::span<const uint8_t> in);

} // namespace Channel::Codec

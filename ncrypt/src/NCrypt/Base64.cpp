/*
 * Converts between bytes and base64 text in caller-supplied buffers, returning the length written.
 * Both directions work on 24-bit groups and finish a short last group separately. Decoding looks
 * characters up in a table built at compile time and throws on bad input.
 */
#include "NCrypt/Base64.h"

#include "Exception.h"

#include <array>

namespace NCrypt {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kBad = -1;

constexpr std::array<int8_t, 256> makeDecodeTable()
{
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = kBad;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    // The URL-safe characters share the values of '+' and '/', so decoding takes either alphabet.
    t['-'] = 62;
    t['_'] = 63;
    t['='] = 0;
    return t;
}

constexpr std::array<int8_t, 256> kDecode = makeDecodeTable();

uint32_t sextet(const char* text, size_t i)
{
    // The cast keeps bytes from 0x80 up from becoming negative indices where char is signed.
    int8_t v = kDecode[static_cast<unsigned char>(text[i])];
    if (v == kBad) throwExceptionf("BASE64 bad char 0x%02X at %zu", static_cast<unsigned char>(text[i]), i);
    return static_cast<uint32_t>(v);
}

} // namespace

size_t base64Encode(const void* bytes, size_t count, char* out, bool pad)
{
    const auto* p = static_cast<const uint8_t*>(bytes);
    char* o = out;
    size_t i = 0;
    for (; i + 3 <= count; i += 3) {
        uint32_t v = uint32_t(p[i]) << 16 | uint32_t(p[i + 1]) << 8 | p[i + 2];
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = kAlphabet[(v >> 6) & 63];
        *o++ = kAlphabet[v & 63];
    }
    size_t rest = count - i;
    // One byte left gives two characters, two give three; padding fills up to four, so "M" becomes
    // "TQ==" or, unpadded, "TQ".
    if (rest) {
        uint32_t v = uint32_t(p[i]) << 16 | (rest == 2 ? uint32_t(p[i + 1]) << 8 : 0);
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        if (rest == 2) *o++ = kAlphabet[(v >> 6) & 63];
        if (pad) {
            *o++ = '=';
            if (rest == 1) *o++ = '=';
        }
    }
    return static_cast<size_t>(o - out);
}

size_t base64Decode(const char* text, size_t count, uint8_t* out)
{
    while (count && text[count - 1] == '=') --count;
    size_t rest = count % 4;
    // A single leftover character carries only 6 bits, too few for a byte.
    if (rest == 1) throwException("BASE64 sequence end unexpectedly");
    uint8_t* o = out;
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        uint32_t v = sextet(text, i) << 18 | sextet(text, i + 1) << 12 | sextet(text, i + 2) << 6 | sextet(text, i + 3);
        *o++ = static_cast<uint8_t>(v >> 16);
        *o++ = static_cast<uint8_t>(v >> 8);
        *o++ = static_cast<uint8_t>(v);
    }
    // With the padding already cut off, "TWE=" arrives here as three characters and gives two
    // bytes, "Ma"; the spare low bits are ignored.
    if (rest) {
        uint32_t v = sextet(text, i) << 18 | sextet(text, i + 1) << 12;
        if (rest == 3) v |= sextet(text, i + 2) << 6;
        *o++ = static_cast<uint8_t>(v >> 16);
        if (rest == 3) *o++ = static_cast<uint8_t>(v >> 8);
    }
    return static_cast<size_t>(o - out);
}

} // namespace NCrypt

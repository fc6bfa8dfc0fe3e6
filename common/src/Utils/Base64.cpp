/*
 * Turns base64 text into bytes by collecting six bits per character in an accumulator and writing
 * a byte whenever eight are pending. The size calculation and the decoder drop the same trailing
 * '=' first, so their byte counts agree.
 */
#include "Utils/Base64.h"

#include "Exception.h"

namespace Utils {

namespace {

uint32_t sextet(char c) noexcept
{
    if (c >= 'A' && c <= 'Z') return static_cast<uint32_t>(c - 'A');
    if (c >= 'a' && c <= 'z') return static_cast<uint32_t>(c - 'a' + 26);
    if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0' + 52);
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return 0;
}

size_t withoutPadding(const char* text, size_t count) noexcept
{
    while (count > 0 && text[count - 1] == '=') --count;
    return count;
}

} // namespace

size_t decodedBase64Size(const char* text, size_t count) noexcept
{
    count = withoutPadding(text, count);
    const size_t rest = count % 4;
    // "TWE=" keeps three characters: 0 full groups plus 2 bytes.
    return count / 4 * 3 + (rest == 2 ? 1 : rest == 3 ? 2 : 0);
}

size_t decodeBase64(const char* text, size_t count, uint8_t* out)
{
    count = withoutPadding(text, count);
    if (count % 4 == 1) throwException("BASE64 sequence end unexpectedly");
    size_t written = 0;
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = 0; i < count; ++i) {
        acc = (acc << 6) | sextet(text[i]);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // Bits already written stay above the pending ones in acc; the cast cuts them off.
            out[written++] = static_cast<uint8_t>(acc >> bits);
        }
    }
    return written;
}

} // namespace Utils

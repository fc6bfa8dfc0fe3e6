#include "TString.h"

#include "Utils/unicode.h"

#include <cstdint>

namespace QVCapture {

std::string TString::fromUtf8(const std::string& bytes, size_t maxChars)
{
    std::string out;
    size_t chars = 0;
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n && chars < maxChars) {
        const uint8_t lead = static_cast<uint8_t>(bytes[i]);
        int tail = 0;
        uint32_t cp = 0, min = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            tail = 1, cp = lead & 0x1F, min = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            tail = 2, cp = lead & 0x0F, min = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            tail = 3, cp = lead & 0x07, min = 0x10000;
        } else {
            tail = -1;
        }
        size_t used = 1;
        bool ok = tail >= 0;
        for (int k = 0; ok && k < tail; ++k) {
            if (i + 1 + k >= n || (static_cast<uint8_t>(bytes[i + 1 + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<uint8_t>(bytes[i + 1 + k]) & 0x3F);
            ++used;
        }
        if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (ok && cp == 0) break; // a NUL ends the text
        Utils::appendUtf8(out, static_cast<int32_t>(ok ? cp : 0xFFFD));
        i += used;
        ++chars;
    }
    return out;
}

std::string TString::fromLatin1(const std::string& bytes, size_t maxChars)
{
    std::string out;
    for (size_t i = 0; i < bytes.size() && i < maxChars && bytes[i]; ++i)
        Utils::appendUtf8(out, static_cast<uint8_t>(bytes[i]));
    return out;
}

} // namespace QVCapture

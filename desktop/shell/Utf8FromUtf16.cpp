/*
 * Decodes the text one code point at a time and appends each as UTF-8.
 */
#include "Utf8FromUtf16.h"

#include "Utils/unicode.h"

std::string utf8FromUtf16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return {};
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; ++i consumes the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(text[++i]) - 0xDC00);
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return {};
        }
        Utils::appendUtf8(out, int32_t(c));
    }
    return out;
}

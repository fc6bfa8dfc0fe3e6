// Fuzzes UTF-8 decoding, validation, upper-casing and wide conversion.
#include "FuzzLog.h"
#include "Utils/StrSlice.h"
#include "Utils/unicode.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void check(bool ok)
{
    if (!ok) __builtin_trap();
}

size_t countCodePoints(Utils::StrSlice s)
{
    size_t n = 0;
    while (!s.empty()) {
        const int32_t before = s.size();
        Utils::nextCodePoint(s);
        check(s.size() < before);
        ++n;
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size > 1 << 16) return 0;
    const Utils::StrSlice text(data, static_cast<int32_t>(size));
    const bool valid = Utils::isValidUtf8(data, static_cast<int32_t>(size));

    // Decoding always advances and stays inside the text.
    Utils::StrSlice reader = text;
    while (!reader.empty()) {
        const char* at = reader.ptr;
        const uint32_t cp = Utils::nextCodePoint(reader);
        check(reader.ptr > at && reader.ptr <= text.end());
        check(cp <= 0x7FFFFFFFu);
        if (valid) {
            // Valid text (overlong forms included) round-trips through the encoder's shortest form.
            std::string enc;
            const int n = Utils::appendUtf8(enc, static_cast<int32_t>(cp));
            check(n >= 1 && n <= reader.ptr - at);
            Utils::StrSlice again(enc);
            check(Utils::nextCodePoint(again) == cp && again.empty());
        }
    }
    check(Utils::firstCodePoint(text) <= 0x7FFFFFFFu);

    // Upper-casing keeps valid text valid and keeps the number of code points.
    std::string upper;
    Utils::appendUpperUtf8(upper, text);
    if (valid) {
        check(Utils::isValidUtf8(upper.data(), static_cast<int32_t>(upper.size())));
        check(countCodePoints(Utils::StrSlice(upper)) == countCodePoints(text));
    }

    // Wide conversion of the text up to its first zero byte.
    std::string z(reinterpret_cast<const char*>(data), size);
    wchar_t* w = Utils::utf8ToWide(z.c_str());
    check(w != nullptr);
    for (const wchar_t* p = w; *p; ++p) check(static_cast<uint32_t>(*p) <= 0x10FFFFu);
    std::free(w);
    return 0;
}

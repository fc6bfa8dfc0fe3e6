#include "Utils/unicode.h"

#include "Log/Log.h"
#include "Utils/CaseTables.h"

#include <cstdlib>
#include <cstring>

namespace Utils {

namespace {

// Up to 10 bytes of the text from `from`, for the log lines.
int quoteLen(const char* from, const char* end) noexcept
{
    return static_cast<int>(end - from < 10 ? end - from : 10);
}

} // namespace

const CaseRange* findCaseRange(const CaseRange* table, size_t size, uint32_t cp) noexcept
{
    size_t lo = 0, hi = size;
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        const CaseRange& r = table[mid];
        if (cp < r.first)
            hi = mid;
        else if (cp >= r.first + r.count)
            lo = mid + 1;
        else
            return &r;
    }
    return nullptr;
}

uint32_t nextCodePoint(StrSlice& reader)
{
    if (reader.len <= 0) return 0;
    const char* start = reader.ptr;
    const char* end = reader.ptr + reader.len;
    const uint8_t lead = static_cast<uint8_t>(*reader.ptr);
    reader.advance(1);
    if (lead < 0x80) return lead;

    int tail;
    uint32_t cp;
    if ((lead & 0xE0) == 0xC0) {
        tail = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        tail = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        tail = 3;
        cp = lead & 0x07;
    } else if ((lead & 0xFC) == 0xF8) {
        tail = 4;
        cp = lead & 0x03;
    } else if ((lead & 0xFE) == 0xFC) {
        tail = 5;
        cp = lead & 0x01;
    } else {
        LOG_FLT("Bad UTF8 first char 0x%02x [%.*s]", lead, quoteLen(start, end), start);
        return '?';
    }
    if (reader.len < tail) {
        LOG_FLT("Not enought data for UTF8 char (need %u, have %u)", static_cast<unsigned>(tail),
                static_cast<unsigned>(reader.len));
        reader.advance(reader.len);
        return '?';
    }
    bool bad = false;
    for (int i = 0; i < tail; ++i) {
        const uint8_t b = static_cast<uint8_t>(reader.ptr[i]);
        if ((b & 0xC0) != 0x80) {
            LOG_FLT("Bad UTF8 tail char 0x%02x [%.*s]", b, quoteLen(start, end), start);
            bad = true;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    reader.advance(tail);
    return bad ? '?' : cp;
}

uint32_t firstCodePoint(StrSlice text)
{
    return nextCodePoint(text);
}

int appendUtf8(std::string& out, int32_t codePoint)
{
    if (codePoint < 0) return 0;
    const uint32_t cp = static_cast<uint32_t>(codePoint);
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
        return 1;
    }
    int n;
    uint8_t leadMark;
    if (cp < 0x800) {
        n = 2;
        leadMark = 0xC0;
    } else if (cp < 0x10000) {
        n = 3;
        leadMark = 0xE0;
    } else if (cp < 0x200000) {
        n = 4;
        leadMark = 0xF0;
    } else if (cp < 0x4000000) {
        n = 5;
        leadMark = 0xF8;
    } else {
        n = 6;
        leadMark = 0xFC;
    }
    char bytes[6];
    uint32_t v = cp;
    for (int i = n - 1; i > 0; --i) {
        bytes[i] = static_cast<char>(0x80 | (v & 0x3F));
        v >>= 6;
    }
    bytes[0] = static_cast<char>(leadMark | v);
    out.append(bytes, static_cast<size_t>(n));
    return n;
}

bool isValidUtf8(const void* bytes, int32_t length) noexcept
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    int32_t i = 0;
    while (i < length) {
        const uint8_t lead = p[i++];
        if (lead < 0x80) continue;
        int tail;
        if ((lead & 0xE0) == 0xC0)
            tail = 1;
        else if ((lead & 0xF0) == 0xE0)
            tail = 2;
        else if ((lead & 0xF8) == 0xF0)
            tail = 3;
        else if ((lead & 0xFC) == 0xF8)
            tail = 4;
        else if ((lead & 0xFE) == 0xFC)
            tail = 5;
        else
            return false; // stray continuation byte, 0xFE or 0xFF
        if (length - i < tail) return false;
        for (int k = 0; k < tail; ++k)
            if ((p[i++] & 0xC0) != 0x80) return false;
    }
    return true;
}

bool isValidUtf8(StrSlice text) noexcept
{
    return isValidUtf8(text.ptr, text.len);
}

bool isLower(uint32_t cp) noexcept
{
    if (cp < 0x80) return cp >= 'a' && cp <= 'z';
    return findCaseRange(kLowerCaseRanges, kLowerCaseRangesSize, cp) != nullptr;
}

bool isUpper(uint32_t cp) noexcept
{
    if (cp < 0x80) return cp >= 'A' && cp <= 'Z';
    return findCaseRange(kUpperCaseRanges, kUpperCaseRangesSize, cp) != nullptr;
}

uint32_t toUpper(uint32_t cp) noexcept
{
    if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - ('a' - 'A') : cp;
    const CaseRange* r = findCaseRange(kLowerCaseRanges, kLowerCaseRangesSize, cp);
    return r ? r->mapped + (cp - r->first) : cp;
}

void appendUpperUtf8(std::string& out, StrSlice text)
{
    StrSlice reader = text;
    while (reader.len > 0) {
        const char c = *reader.ptr;
        if (static_cast<uint8_t>(c) < 0x80) {
            out.push_back((c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c);
            reader.advance(1);
            continue;
        }
        const char* start = reader.ptr;
        const uint32_t cp = nextCodePoint(reader);
        const CaseRange* r = findCaseRange(kLowerCaseRanges, kLowerCaseRangesSize, cp);
        if (r)
            appendUtf8(out, static_cast<int32_t>(r->mapped + (cp - r->first)));
        else
            out.append(start, static_cast<size_t>(reader.ptr - start)); // as it was, bad bytes too
    }
}

wchar_t* utf8ToWide(const char* text)
{
    static_assert(sizeof(wchar_t) == 4, "wide characters are UTF-32 here");
    const size_t n = std::strlen(text);
    wchar_t* out = static_cast<wchar_t*>(std::malloc((n + 1) * sizeof(wchar_t)));
    if (!out) return nullptr;
    // Strict UTF-8: shortest forms, no surrogates, at most U+10FFFF.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    size_t i = 0, k = 0;
    while (i < n) {
        const uint8_t lead = p[i];
        uint32_t cp;
        int tail;
        uint32_t min;
        if (lead < 0x80) {
            out[k++] = static_cast<wchar_t>(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            tail = 1, cp = lead & 0x1F, min = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            tail = 2, cp = lead & 0x0F, min = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            tail = 3, cp = lead & 0x07, min = 0x10000;
        } else {
            k = 0;
            break;
        }
        if (n - i - 1 < static_cast<size_t>(tail)) {
            k = 0;
            break;
        }
        bool ok = true;
        for (int t = 1; t <= tail; ++t) {
            const uint8_t b = p[i + static_cast<size_t>(t)];
            if ((b & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            k = 0;
            break;
        }
        out[k++] = static_cast<wchar_t>(cp);
        i += static_cast<size_t>(tail) + 1;
    }
    out[k] = L'\0';
    return out;
}

} // namespace Utils

#include "JSON/Writer.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace JSON {

namespace {

// 0: copied as it is; 'u': six-character form; else the letter after the backslash.
constexpr struct EscapeTable {
    char c[256] = {};
    constexpr EscapeTable()
    {
        for (int i = 0; i < 0x20; ++i)
            c[i] = 'u';
        c[0x08] = 'b';
        c[0x09] = 't';
        c[0x0A] = 'n';
        c[0x0C] = 'f';
        c[0x0D] = 'r';
        c[0x22] = '"';
        c[0x5C] = '\\';
    }
} kEscape;

} // namespace

namespace {

// First byte at or after p that needs an escape, or e.
inline const char* scanPlain(const char* p, const char* e)
{
#if defined(__SSE2__)
    const __m128i ctl = _mm_set1_epi8(0x1F);
    while (e - p >= 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(_mm_max_epu8(v, ctl), ctl),
                                   _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')),
                                                _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))));
        unsigned m = unsigned(_mm_movemask_epi8(hit));
        if (m)
            return p + __builtin_ctz(m);
        p += 16;
    }
#endif
    while (p != e && !kEscape.c[uint8_t(*p)])
        ++p;
    return p;
}

} // namespace

void appendEscaped(std::string& target, Utils::StrSlice text)
{
    const char* p = text.data();
    size_t n = text.size() > 0 ? size_t(text.size()) : 0;
    if (target.capacity() - target.size() < n + 2)
        target.reserve(target.size() + n + 2);
    const char* e = p + n;
    const char* run = p;
    for (; (p = scanPlain(p, e)) != e; ++p) {
        char esc = kEscape.c[uint8_t(*p)];
        if (!esc)
            continue;
        if (p != run)
            target.append(run, size_t(p - run));
        run = p + 1;
        if (esc == 'u') {
            static const char hex[] = "0123456789abcdef";
            char u[6] = {'\\', 'u', '0', '0', hex[uint8_t(*p) >> 4], hex[uint8_t(*p) & 0xF]};
            target.append(u, 6);
        } else {
            char two[2] = {'\\', esc};
            target.append(two, 2);
        }
    }
    if (p != run)
        target.append(run, size_t(p - run));
}

void ObjectBuilder::key(Utils::StrSlice name)
{
    if (first) {
        first = false;
        target->push_back('"');
    } else {
        target->append(",\"", 2);
    }
    appendEscaped(*target, name);
    target->append("\":", 2);
}

void ObjectBuilder::rawKey(Utils::StrSlice name)
{
    if (first) {
        first = false;
        target->push_back('"');
    } else {
        target->append(",\"", 2);
    }
    if (name.size() > 0)
        target->append(name.data(), size_t(name.size()));
    target->append("\":", 2);
}

void ObjectBuilder::add(Utils::StrSlice name, Utils::StrSlice text)
{
    key(name);
    target->push_back('"');
    appendEscaped(*target, text);
    target->push_back('"');
}

void ObjectBuilder::addRawKey(Utils::StrSlice name, Utils::StrSlice text)
{
    rawKey(name);
    target->push_back('"');
    appendEscaped(*target, text);
    target->push_back('"');
}

} // namespace JSON

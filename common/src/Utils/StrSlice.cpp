#include "Utils/StrSlice.h"

#include <cstring>

namespace Utils {

namespace {

inline bool isBlank(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

inline char lowerAscii(char c) noexcept
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

inline int32_t textLength(const char* text, int32_t n) noexcept
{
    return n < 0 ? static_cast<int32_t>(std::strlen(text)) : n;
}

inline int hexValue(char c) noexcept
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// First start position of text in [p, p+n), testing every position 0..n-m; -1 when absent.
int32_t findText(const char* p, int32_t n, const char* text, int32_t m) noexcept
{
    if (m == 0) return 0;
    if (m > n) return -1;
    const char first = text[0];
    for (int32_t i = 0; i <= n - m; ++i) {
        if (p[i] == first && std::memcmp(p + i, text, static_cast<size_t>(m)) == 0) return i;
    }
    return -1;
}

template <class T>
T leadingDecimal(const char* p, int32_t n, int32_t* used) noexcept
{
    T v = 0;
    int32_t i = 0;
    for (; i < n && p[i] >= '0' && p[i] <= '9'; ++i) v = static_cast<T>(v * 10u + static_cast<T>(p[i] - '0'));
    if (used) *used = i;
    return v;
}

template <class T>
T leadingHex(const char* p, int32_t n) noexcept
{
    T v = 0;
    for (int32_t i = 0; i < n; ++i) {
        int d = hexValue(p[i]);
        if (d < 0) break;
        v = static_cast<T>((v << 4) | static_cast<T>(d));
    }
    return v;
}

template <class T>
T uncheckedDigits(const char* p, int32_t n) noexcept
{
    T v = 0;
    for (int32_t i = 0; i < n; ++i)
        v = static_cast<T>(v * 10u +
                           static_cast<T>(static_cast<T>(static_cast<unsigned char>(p[i])) - static_cast<T>('0')));
    return v;
}

} // namespace

StrSlice StrSlice::sub(int32_t pos, int32_t count) const noexcept
{
    if (pos < 0) pos = 0;
    if (pos > len) pos = len;
    int32_t rest = len - pos;
    if (count < 0 || count > rest) count = rest;
    return StrSlice(ptr ? ptr + pos : nullptr, count);
}

void StrSlice::advance(int32_t n) noexcept
{
    if (n <= 0) return;
    if (n > len) n = len;
    ptr += n;
    len -= n;
}

bool StrSlice::equalsNoCase(StrSlice other) const noexcept
{
    if (size() != other.size()) return false;
    for (int32_t i = 0; i < len; ++i)
        if (lowerAscii(ptr[i]) != lowerAscii(other.ptr[i])) return false;
    return true;
}

int32_t StrSlice::findChar(char c) const noexcept
{
    if (len <= 0) return -1;
    const void* at = std::memchr(ptr, static_cast<unsigned char>(c), static_cast<size_t>(len));
    return at ? static_cast<int32_t>(static_cast<const char*>(at) - ptr) : -1;
}

int32_t StrSlice::findAny(const char* set, int32_t setLen) const noexcept
{
    if (setLen <= 0) setLen = static_cast<int32_t>(std::strlen(set));
    for (int32_t i = 0; i < len; ++i)
        if (std::memchr(set, static_cast<unsigned char>(ptr[i]), static_cast<size_t>(setLen))) return i;
    return -1;
}

bool StrSlice::contains(const char* text, int32_t textLen) const noexcept
{
    return findText(ptr, len, text, textLength(text, textLen)) >= 0;
}

bool StrSlice::startsWith(const char* prefix) const noexcept
{
    if (len <= 0) return false;
    size_t m = std::strlen(prefix);
    return m <= static_cast<size_t>(len) && std::memcmp(ptr, prefix, m) == 0;
}

bool StrSlice::startsWithNoCase(const char* prefix) const noexcept
{
    if (len <= 0) return false;
    size_t m = std::strlen(prefix);
    if (m > static_cast<size_t>(len)) return false;
    for (size_t i = 0; i < m; ++i)
        if (lowerAscii(ptr[i]) != lowerAscii(prefix[i])) return false;
    return true;
}

bool StrSlice::startsWithBytes(const void* bytes, int32_t count) const noexcept
{
    if (count <= 0) return count == 0;
    return len >= count && std::memcmp(ptr, bytes, static_cast<size_t>(count)) == 0;
}

bool StrSlice::skipPrefix(const char* prefix) noexcept
{
    if (!startsWith(prefix)) return false;
    advance(static_cast<int32_t>(std::strlen(prefix)));
    return true;
}

bool StrSlice::skipBytes(const void* bytes, int32_t count) noexcept
{
    if (!startsWithBytes(bytes, count)) return false;
    advance(count);
    return true;
}

bool StrSlice::skipSuffix(const void* bytes, int32_t count) noexcept
{
    if (count < 0 || len < count) return false;
    if (count > 0 && std::memcmp(ptr + len - count, bytes, static_cast<size_t>(count)) != 0) return false;
    len -= count;
    return true;
}

bool StrSlice::truncateAt(char c) noexcept
{
    int32_t i = findChar(c);
    if (i < 0) return false;
    len = i;
    return true;
}

StrSlice& StrSlice::trimLeft() noexcept
{
    while (len > 0 && isBlank(*ptr)) {
        ++ptr;
        --len;
    }
    return *this;
}

StrSlice& StrSlice::trimRight() noexcept
{
    while (len > 0 && isBlank(ptr[len - 1])) --len;
    return *this;
}

StrSlice StrSlice::baseName() const noexcept
{
    for (int32_t i = len - 1; i >= 0; --i) {
        if (ptr[i] == '/' || ptr[i] == '\\') {
            if (i == len - 1) return *this;
            return StrSlice(ptr + i + 1, len - i - 1);
        }
    }
    return *this;
}

StrSlice StrSlice::after(char c) const noexcept
{
    int32_t i = findChar(c);
    return i < 0 ? StrSlice() : StrSlice(ptr + i + 1, len - i - 1);
}

StrSlice StrSlice::afterLast(char c) const noexcept
{
    for (int32_t i = len - 1; i >= 0; --i)
        if (ptr[i] == c) return StrSlice(ptr + i + 1, len - i - 1);
    return StrSlice();
}

StrSlice StrSlice::before(char c) const noexcept
{
    int32_t i = findChar(c);
    return i <= 0 ? StrSlice() : StrSlice(ptr, i);
}

StrSlice StrSlice::beforeLast(char c) const noexcept
{
    for (int32_t i = len - 1; i >= 0; --i)
        if (ptr[i] == c) return StrSlice(ptr, i);
    return StrSlice();
}

// afterText and beforeText try the start positions 0 to len - m - 1, one fewer than contains: a
// text that ends the slice, or is the whole slice, is not found by them.
StrSlice StrSlice::afterText(const char* text, int32_t textLen) const noexcept
{
    int32_t m = textLength(text, textLen);
    int32_t i = len > 0 ? findText(ptr, len - 1, text, m) : -1;
    return i < 0 ? StrSlice() : StrSlice(ptr + i + m, len - i - m);
}

StrSlice StrSlice::beforeText(const char* text, int32_t textLen) const noexcept
{
    int32_t i = len > 0 ? findText(ptr, len - 1, text, textLength(text, textLen)) : -1;
    return i < 0 ? StrSlice() : StrSlice(ptr, i);
}

int32_t StrSlice::split(char sep, std::vector<StrSlice>& out, bool skipEmpty, int32_t maxParts) const
{
    out.clear();
    int32_t start = 0;
    for (int32_t i = 0; i < len; ++i) {
        if (ptr[i] != sep) continue;
        if (skipEmpty && i == start) {
            start = i + 1;
            continue;
        }
        out.emplace_back(ptr + start, i - start);
        start = i + 1;
        if (maxParts == 2) break;
        --maxParts;
    }
    if (start < len) out.emplace_back(ptr + start, len - start);
    return static_cast<int32_t>(out.size());
}

namespace {

// One word from p[i]; returns its slice and sets i past it (past the closing quote when quoted).
StrSlice scanWord(const char* p, int32_t n, int32_t& i) noexcept
{
    char q = p[i];
    if (q == '"' || q == '\'') {
        int32_t start = ++i;
        while (i < n && p[i] != q) {
            if (p[i] == '\\' && i + 1 < n) ++i;
            ++i;
        }
        StrSlice word(p + start, i - start);
        if (i < n) ++i; // closing quote
        return word;
    }
    int32_t start = i;
    while (i < n && p[i] != ' ' && p[i] != '\t') ++i;
    return StrSlice(p + start, i - start);
}

} // namespace

int32_t StrSlice::splitArgs(std::vector<StrSlice>& words) const
{
    words.clear();
    int32_t i = 0;
    while (i < len) {
        if (ptr[i] == ' ' || ptr[i] == '\t') {
            ++i;
            continue;
        }
        words.push_back(scanWord(ptr, len, i));
    }
    return static_cast<int32_t>(words.size());
}

uint32_t StrSlice::readUInt() noexcept
{
    int32_t used = 0;
    uint32_t v = leadingDecimal<uint32_t>(ptr, len, &used);
    advance(used);
    return v;
}

uint64_t StrSlice::readUInt64() noexcept
{
    int32_t used = 0;
    uint64_t v = leadingDecimal<uint64_t>(ptr, len, &used);
    advance(used);
    return v;
}

uint32_t StrSlice::toUInt() const noexcept
{
    return leadingDecimal<uint32_t>(ptr, len, nullptr);
}
uint64_t StrSlice::toUInt64() const noexcept
{
    return leadingDecimal<uint64_t>(ptr, len, nullptr);
}

int32_t StrSlice::toInt() const noexcept
{
    if (len > 0 && ptr[0] == '-') return static_cast<int32_t>(0u - leadingDecimal<uint32_t>(ptr + 1, len - 1, nullptr));
    return static_cast<int32_t>(toUInt());
}

uint32_t StrSlice::hexToUInt() const noexcept
{
    return leadingHex<uint32_t>(ptr, len);
}
uint64_t StrSlice::hexToUInt64() const noexcept
{
    return leadingHex<uint64_t>(ptr, len);
}

uint64_t StrSlice::digitsOnlyToUInt64() const noexcept
{
    uint64_t v = 0;
    for (int32_t i = 0; i < len; ++i)
        if (ptr[i] >= '0' && ptr[i] <= '9') v = v * 10u + static_cast<uint64_t>(ptr[i] - '0');
    return v;
}

uint32_t StrSlice::digitsToUInt() const noexcept
{
    return uncheckedDigits<uint32_t>(ptr, len);
}
uint64_t StrSlice::digitsToUInt64() const noexcept
{
    return uncheckedDigits<uint64_t>(ptr, len);
}

int32_t StrSlice::digitsToInt() const noexcept
{
    if (len > 0 && ptr[0] == '-') return static_cast<int32_t>(0u - uncheckedDigits<uint32_t>(ptr + 1, len - 1));
    return static_cast<int32_t>(uncheckedDigits<uint32_t>(ptr, len));
}

} // namespace Utils

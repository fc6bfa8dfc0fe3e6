#pragma once
// Utils::StrSlice: a non-owning, unterminated view of bytes (pointer + signed 32-bit length).
// Passed and returned by value; whoever owns the bytes keeps them alive. A null slice has a null
// pointer and length 0; lookups that find nothing return one. Reentrant; no allocation.
#include "Utils/StrSliceFwd.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace Utils {

class StrSlice {
public:
    // "Text" arguments below are a pointer and a length; a negative length means the text ends
    // at its terminating zero byte. C-string arguments are zero-terminated.
    constexpr StrSlice() noexcept = default;
    constexpr StrSlice(const char* p, int32_t n) noexcept : ptr(p), len(p ? n : 0) {}
    StrSlice(const uint8_t* p, int32_t n) noexcept : ptr(reinterpret_cast<const char*>(p)), len(p ? n : 0) {}
    // A null C string gives a null slice.
    StrSlice(const char* cstr) noexcept : ptr(cstr), len(cstr ? static_cast<int32_t>(std::strlen(cstr)) : 0) {}
    StrSlice(const std::string& s) noexcept : ptr(s.data()), len(static_cast<int32_t>(s.size())) {}
    constexpr StrSlice(std::string_view s) noexcept : ptr(s.data()), len(static_cast<int32_t>(s.size())) {}

    // Access.
    const char* data() const noexcept { return ptr; }
    int32_t size() const noexcept { return len; }
    bool empty() const noexcept { return len <= 0; }
    bool isNull() const noexcept { return ptr == nullptr; }
    explicit operator bool() const noexcept { return ptr != nullptr; }
    char operator[](int32_t i) const noexcept { return ptr[i]; }
    const char* begin() const noexcept { return ptr; }
    const char* end() const noexcept { return ptr + len; }
    std::string_view view() const noexcept { return std::string_view(ptr, len > 0 ? static_cast<size_t>(len) : 0); }
    std::string str() const { return std::string(view()); }
    // The count bytes from pos (clamped to the slice); count < 0 means to the end.
    StrSlice sub(int32_t pos, int32_t count = -1) const noexcept;
    // Drops the first n bytes (clamped to the length).
    void advance(int32_t n) noexcept;
    // Byte-wise equality; an empty slice equals a null one.
    friend bool operator==(StrSlice a, StrSlice b) noexcept { return a.view() == b.view(); }
    bool equalsNoCase(StrSlice other) const noexcept;

    // Searching.
    int32_t findChar(char c) const noexcept;                              // index of the first c, or -1
    int32_t findAny(const char* set, int32_t setLen = 0) const noexcept;  // setLen 0: zero-terminated
    bool contains(const char* text, int32_t textLen = -1) const noexcept; // empty text: true
    bool contains(StrSlice text) const noexcept { return contains(text.ptr ? text.ptr : "", text.len); }

    // Prefixes and suffixes.
    bool startsWith(const char* prefix) const noexcept;       // false for an empty slice
    bool startsWithNoCase(const char* prefix) const noexcept; // ASCII letters without case
    bool startsWithBytes(const void* bytes, int32_t count) const noexcept;
    bool skipPrefix(const char* prefix) noexcept;               // advances past it on success
    bool skipBytes(const void* bytes, int32_t count) noexcept;  // advances past them on success
    bool skipSuffix(const void* bytes, int32_t count) noexcept; // drops them on success
    bool skipSuffix(const char* suffix) noexcept
    {
        return skipSuffix(suffix, static_cast<int32_t>(std::strlen(suffix)));
    }
    bool truncateAt(char c) noexcept; // cuts before the first c when present

    // Trimming of spaces, tabs, CR and LF; the slice itself changes.
    StrSlice& trimLeft() noexcept;
    StrSlice& trimRight() noexcept;

    // Parts.
    StrSlice baseName() const noexcept;         // after the last '/' or '\\' (whole slice if none or trailing)
    StrSlice after(char c) const noexcept;      // after the first c; null when absent
    StrSlice afterLast(char c) const noexcept;  // after the last c; null when absent
    StrSlice before(char c) const noexcept;     // before the first c; null when absent or at 0
    StrSlice beforeLast(char c) const noexcept; // before the last c (may be empty); null when absent
    StrSlice afterText(const char* text, int32_t textLen = -1) const noexcept; // null when absent or only at the end
    StrSlice afterText(StrSlice text) const noexcept { return afterText(text.ptr ? text.ptr : "", text.len); }
    StrSlice beforeText(const char* text, int32_t textLen = -1) const noexcept; // null when absent or only at the end
    StrSlice beforeText(StrSlice text) const noexcept { return beforeText(text.ptr ? text.ptr : "", text.len); }

    // Splits at sep into out (cleared first). skipEmpty drops empty parts; a trailing separator
    // never yields an empty last part. maxParts counts the parts still allowed: 2 splits at the
    // first separator only, 0 or 1 means no limit. Returns the number of parts.
    int32_t split(char sep, std::vector<StrSlice>& out, bool skipEmpty = false, int32_t maxParts = 0) const;
    // Splits into words at runs of spaces and tabs into words (cleared first). A word starting
    // with '"' or '\'' runs to the next equal quote (quotes dropped; a backslash keeps the next
    // byte from ending it and stays in the word); an unterminated one runs to the end.
    int32_t splitArgs(std::vector<StrSlice>& words) const;

    // Numbers; all wrap silently on overflow.
    uint32_t readUInt() noexcept; // leading decimal digits, advancing past them; 0 if none
    uint64_t readUInt64() noexcept;
    uint32_t toUInt() const noexcept; // leading decimal digits, no advance
    uint64_t toUInt64() const noexcept;
    int32_t toInt() const noexcept;      // optional leading '-', then as toUInt
    uint32_t hexToUInt() const noexcept; // leading hex digits (either case)
    uint64_t hexToUInt64() const noexcept;
    uint64_t digitsOnlyToUInt64() const noexcept; // every decimal digit, other bytes skipped
    // Every byte taken as a digit (byte - '0') without checks; the signed form takes a leading '-'.
    uint32_t digitsToUInt() const noexcept;
    uint64_t digitsToUInt64() const noexcept;
    int32_t digitsToInt() const noexcept;

    const char* ptr = nullptr;
    int32_t len = 0;
};

} // namespace Utils

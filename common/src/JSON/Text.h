#pragma once
// JSON::Text: a read-only, zero-terminated view of a text held by a JSON tree (or of a caller's
// default). It owns nothing: it stays valid while the entry (or the default) it came from lives.
// Converts to std::string (a copy), std::string_view and Utils::StrSlice.
#include "Utils/StrSlice.h"

#include <cstddef>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

namespace JSON {

class Text {
public:
    constexpr Text() noexcept = default;
    Text(const char* cstr) noexcept : m_ptr(cstr ? cstr : ""), m_len(cstr ? std::strlen(cstr) : 0) {}
    Text(const std::string& s) noexcept : m_ptr(s.c_str()), m_len(s.size()) {}
    // p must be followed by a zero byte at p[n].
    constexpr Text(const char* p, size_t n) noexcept : m_ptr(p), m_len(n) {}

    const char* data() const noexcept { return m_ptr; }
    const char* c_str() const noexcept { return m_ptr; }
    size_t size() const noexcept { return m_len; }
    size_t length() const noexcept { return m_len; }
    bool empty() const noexcept { return m_len == 0; }
    char operator[](size_t i) const noexcept { return m_ptr[i]; }
    const char* begin() const noexcept { return m_ptr; }
    const char* end() const noexcept { return m_ptr + m_len; }

    std::string_view view() const noexcept { return std::string_view(m_ptr, m_len); }
    std::string str() const { return std::string(m_ptr, m_len); }
    Utils::StrSlice slice() const noexcept { return Utils::StrSlice(m_ptr, static_cast<int32_t>(m_len)); }
    operator std::string() const { return str(); }
    operator std::string_view() const noexcept { return view(); }
    operator Utils::StrSlice() const noexcept { return slice(); }

    friend bool operator==(const Text& a, const Text& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const Text& a, const char* b) noexcept { return a.view() == std::string_view(b ? b : ""); }
    friend bool operator==(const Text& a, const std::string& b) noexcept { return a.view() == std::string_view(b); }
    friend bool operator==(const Text& a, std::string_view b) noexcept { return a.view() == b; }

    friend std::string operator+(const Text& a, const Text& b) { return a.str().append(b.view()); }
    friend std::string operator+(const Text& a, const char* b) { return a.str().append(b ? b : ""); }
    friend std::string operator+(const char* a, const Text& b) { return std::string(a ? a : "").append(b.view()); }
    friend std::string operator+(const Text& a, const std::string& b) { return a.str().append(b); }
    friend std::string operator+(const std::string& a, const Text& b) { return std::string(a).append(b.view()); }

private:
    const char* m_ptr = "";
    size_t m_len = 0;
};

std::ostream& operator<<(std::ostream& out, const Text& text);

} // namespace JSON

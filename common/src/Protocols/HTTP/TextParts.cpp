#include "Protocols/HTTP/TextParts.h"

#include <cstdint>

namespace Protocols::HTTP::TextParts {

std::vector<std::string_view> split(std::string_view text, char c, bool skipEmpty, unsigned maxParts)
{
    std::vector<std::string_view> parts;
    unsigned m = maxParts;
    while (true) {
        size_t at = text.find(c);
        if (at == std::string_view::npos) break;
        std::string_view part = text.substr(0, at);
        text.remove_prefix(at + 1);
        if (skipEmpty && part.empty()) continue;
        parts.push_back(part);
        if (m == 2) break;
        if (m > 2) --m;
    }
    if (!text.empty()) parts.push_back(text);
    return parts;
}

std::string_view trim(std::string_view text)
{
    auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

uint64_t leadingDecimal(std::string_view text)
{
    uint64_t v = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') break;
        v = v * 10 + static_cast<uint64_t>(ch - '0');
    }
    return v;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

} // namespace Protocols::HTTP::TextParts

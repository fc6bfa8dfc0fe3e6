#include "XFL/LogMask.h"

#include <cstring>
#include <string_view>

namespace XFL {

namespace {

constexpr std::string_view kMask = "********";

bool endsKey(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '|' || c == ';' || c == '<' || c == '&' || c == '"';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Replaces every attribute value of userToken, in either quotes and with spaces around '='.
void maskToken(std::string& s)
{
    constexpr std::string_view name = "userToken";
    size_t pos = 0;
    while ((pos = s.find(name, pos)) != std::string::npos) {
        size_t at = pos + name.size();
        while (at < s.size() && isSpace(s[at])) ++at;
        if (at >= s.size() || s[at] != '=') {
            pos = at;
            continue;
        }
        ++at;
        while (at < s.size() && isSpace(s[at])) ++at;
        if (at >= s.size() || (s[at] != '"' && s[at] != '\'')) {
            pos = at;
            continue;
        }
        const char quote = s[at];
        size_t start = at + 1;
        size_t end = s.find(quote, start);
        if (end == std::string::npos) end = s.size();
        s.replace(start, end - start, kMask);
        pos = start + kMask.size();
    }
}

// Replaces the key of every "inline:" parameter on "a=crypto:" lines.
void maskCrypto(std::string& s)
{
    constexpr std::string_view line = "a=crypto:";
    constexpr std::string_view key = "inline:";
    size_t pos = 0;
    while ((pos = s.find(line, pos)) != std::string::npos) {
        size_t eol = s.find_first_of("\r\n<", pos);
        if (eol == std::string::npos) eol = s.size();
        size_t k = pos + line.size();
        while (k < eol) {
            size_t at = s.find(key, k);
            if (at == std::string::npos || at >= eol) break;
            size_t start = at + key.size();
            size_t end = start;
            while (end < eol && !endsKey(s[end])) ++end;
            s.replace(start, end - start, kMask);
            eol = eol - (end - start) + kMask.size();
            k = start + kMask.size();
        }
        pos = eol;
    }
}

} // namespace

std::string maskSecrets(const char* text, size_t size)
{
    std::string s(text, size);
    maskToken(s);
    maskCrypto(s);
    return s;
}

} // namespace XFL

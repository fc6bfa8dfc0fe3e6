#include "XFL/LogMask.h"

#include "Log/Redact.h"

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

bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Replaces every quoted value of the attribute (or JSON member) name, in either quotes and with
// spaces around '=' (or ':' after a JSON key). A name inside a longer name is not it; a backslash
// escapes the next character, which can only widen what is hidden. masked: the value's
// replacement (the mask when none).
void maskQuoted(std::string& s, std::string_view name, std::string (*masked)(std::string_view) = nullptr)
{
    size_t pos = 0;
    while ((pos = s.find(name, pos)) != std::string::npos) {
        const bool inside = pos > 0 && isNameChar(s[pos - 1]);
        size_t at = pos + name.size();
        pos = at;
        if (inside) continue;
        if (at < s.size() && pos - name.size() > 0 && s[pos - name.size() - 1] == '"' && s[at] == '"') ++at;
        while (at < s.size() && isSpace(s[at])) ++at;
        if (at >= s.size() || (s[at] != '=' && s[at] != ':')) continue;
        ++at;
        while (at < s.size() && isSpace(s[at])) ++at;
        if (at >= s.size() || (s[at] != '"' && s[at] != '\'')) continue;
        const char quote = s[at];
        size_t start = at + 1;
        size_t end = start;
        while (end < s.size() && s[end] != quote) end += s[end] == '\\' ? 2 : 1;
        if (end > s.size()) end = s.size();
        const std::string replacement =
            masked ? masked(std::string_view(s).substr(start, end - start)) : std::string(kMask);
        s.replace(start, end - start, replacement);
        pos = start + replacement.size();
    }
}

// The dialled number of the hello and of the line information, as Log::maskedNumber shows it.
void maskDialled(std::string& s)
{
    for (std::string_view name : {std::string_view("toNumber"), std::string_view("ToNumber")})
        maskQuoted(s, name, [](std::string_view number) { return Log::maskedNumber(number); });
}

// The user token of the hello and of the line information, the session and media keys of the
// welcome.
void maskToken(std::string& s)
{
    for (std::string_view name : {std::string_view("userToken"), std::string_view("UserToken"), std::string_view("key"),
                                  std::string_view("rtpKey")})
        maskQuoted(s, name);
}

// Replaces the value after marker up to a key end, where marker is not inside a longer name.
void maskAfter(std::string& s, std::string_view marker, bool wordStart)
{
    size_t pos = 0;
    while ((pos = s.find(marker, pos)) != std::string::npos) {
        if (wordStart && pos > 0 && isNameChar(s[pos - 1])) {
            pos += marker.size();
            continue;
        }
        size_t start = pos + marker.size();
        size_t end = start;
        while (end < s.size() && !endsKey(s[end]) && s[end] != '\'' && s[end] != ',' && s[end] != '#' && s[end] != '>')
            ++end;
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
    // A session's gateway URL carries its credential in the path: scheme and host only.
    maskQuoted(s, "gwURL", [](std::string_view url) { return Log::urlHost(url); });
    maskDialled(s);
    maskCrypto(s);
    maskAfter(s, "sec:", true);
    maskAfter(s, "key:", true);
    maskAfter(s, "?key=", false);
    maskAfter(s, "&key=", false);
    // A request line on a session's gateway URL ("GET /gw/<sid>/<token>/tcp.gw"): its path is the credential.
    maskAfter(s, "/gw/", false);
    return s;
}

} // namespace XFL

#include "Log/Redact.h"

#include <algorithm>
#include <cstdio>

namespace Log {

namespace {

void appendHex(std::string& out, unsigned char c)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", c);
    out += buf;
}

// Bytes of the UTF-8 sequence that starts with c (1 for a stray byte).
size_t sequenceLength(unsigned char c)
{
    if (c >= 0xF0 && c <= 0xF4) return 4;
    if (c >= 0xE0) return c <= 0xEF ? 3 : 1;
    if (c >= 0xC2) return 2;
    return 1;
}

bool isSchemeChar(char c, bool first)
{
    bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first) return alpha;
    return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool isHostChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_' || c == ':' || c == '[' || c == ']' || c == '%';
}

} // namespace

std::string outsideText(std::string_view text, size_t maxBytes)
{
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 16);
    size_t at = 0;
    while (at < text.size()) {
        const auto c = static_cast<unsigned char>(text[at]);
        size_t len = sequenceLength(c);
        if (at + len > text.size()) len = 1;
        if (at + len > maxBytes) break;
        std::string_view seq = text.substr(at, len);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7F || (len == 1 && c >= 0x80)) {
            appendHex(out, c);
        } else if (len == 2 && c == 0xC2 && static_cast<unsigned char>(seq[1]) < 0xA0) {
            // C1 controls (NEL among them).
            appendHex(out, c);
            appendHex(out, static_cast<unsigned char>(seq[1]));
        } else if (seq == "\xE2\x80\xA8" || seq == "\xE2\x80\xA9") {
            out += seq[2] == '\xA8' ? "\\u2028" : "\\u2029";
        } else {
            out.append(seq);
        }
        at += len;
    }
    if (at < text.size()) out += "...(+" + std::to_string(text.size() - at) + " bytes)";
    return out;
}

std::string textSize(std::string_view text)
{
    return "<" + std::to_string(text.size()) + " bytes>";
}

std::string maskedNumber(std::string_view number)
{
    size_t digits = 0;
    for (char c : number) digits += c >= '0' && c <= '9';
    const size_t keep = digits > 4 ? 2 : 0;
    std::string out;
    size_t first = number.find_first_not_of(' ');
    if (first != std::string_view::npos && number[first] == '+') out += '+';
    size_t seen = 0;
    for (char c : number) {
        if (c < '0' || c > '9') continue;
        out += ++seen > digits - keep ? c : '*';
    }
    return out;
}

std::string urlHost(std::string_view url)
{
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return textSize(url);
    for (size_t i = 0; i < colon; ++i)
        if (!isSchemeChar(url[i], i == 0)) return textSize(url);
    std::string out(url.substr(0, colon + 1));
    if (url.substr(colon + 1, 2) != "//") return out;
    std::string_view authority = url.substr(colon + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    for (char c : authority)
        if (!isHostChar(c)) return out + "//" + textSize(authority);
    return out + "//" + std::string(authority);
}

} // namespace Log

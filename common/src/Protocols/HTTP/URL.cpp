#include "Protocols/HTTP/URL.h"

#include "Exception.h"
#include "Protocols/HTTP/SliceView.h"
#include "Protocols/HTTP/TextParts.h"

#include <arpa/inet.h>

#include <cstring>
#include <string_view>

namespace Protocols::HTTP {

namespace {

const char* const kMethodNames[] = {"UNKNOWN ", "GET ",     "POST ",    "HEAD ",  "PUT ",
                                    "DELETE ",  "CONNECT ", "OPTIONS ", "TRACE ", "PATCH "};

bool equalsNoCase(std::string_view a, const char* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = a[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        char d = b[i];
        if (d >= 'a' && d <= 'z') d = static_cast<char>(d - 'a' + 'A');
        if (c != d) return false;
    }
    return true;
}

bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

[[noreturn]] void malformed(const std::string& text)
{
    throwExceptionf("Malformed URL '%s'", text.c_str());
}

} // namespace

void methodName(uint32_t methodCode, std::string& target)
{
    target.assign(methodCode < std::size(kMethodNames) ? kMethodNames[methodCode] : kMethodNames[0]);
}

URL::URL(std::string text) : m_text(std::move(text))
{
    parse();
}

URL::URL(const URL& other) : m_text(other.m_text)
{
    parse();
}

void URL::parse()
{
    const std::string_view t(m_text);
    // Nothing from outside may carry line breaks, controls or blanks into a request head.
    for (unsigned char c : t)
        if (c <= 0x20 || c == 0x7F) malformed(m_text);

    size_t colon = t.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= t.size()) malformed(m_text);
    std::string_view sch = t.substr(0, colon);
    if (!isAlpha(sch[0])) malformed(m_text);
    for (char c : sch)
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') malformed(m_text);
    if (t.compare(colon + 1, 2, "//") != 0) malformed(m_text);

    size_t pos = colon + 3;
    size_t hostEnd;
    if (pos < t.size() && t[pos] == '[') {
        // IPv6 literal: the brackets stay in the host (Host header), connectHost() drops them.
        size_t close = t.find(']', pos);
        if (close == std::string_view::npos) malformed(m_text);
        std::string inner(t.substr(pos + 1, close - pos - 1));
        in6_addr addr{};
        if (inner.empty() || inet_pton(AF_INET6, inner.c_str(), &addr) != 1) malformed(m_text);
        hostEnd = close + 1;
        if (hostEnd < t.size() && t[hostEnd] != ':' && t[hostEnd] != '/') malformed(m_text);
    } else {
        hostEnd = t.find_first_of(":/", pos);
        if (hostEnd == std::string_view::npos) hostEnd = t.size();
        for (size_t i = pos; i < hostEnd; ++i)
            if (t[i] == '[' || t[i] == ']' || t[i] == '@') malformed(m_text);
    }
    if (hostEnd == pos) malformed(m_text);
    scheme = slice(sch);
    host = slice(t.substr(pos, hostEnd - pos));
    port = Utils::StrSlice();
    pathAndQuery = Utils::StrSlice();
    if (hostEnd >= t.size()) return;

    size_t pathStart = hostEnd;
    if (t[hostEnd] == ':') {
        size_t portEnd = t.find('/', hostEnd + 1);
        if (portEnd == std::string_view::npos) portEnd = t.size();
        std::string_view p = t.substr(hostEnd + 1, portEnd - hostEnd - 1);
        if (p.empty() || p.size() > 5) malformed(m_text);
        uint32_t value = 0;
        for (char c : p) {
            if (!isDigit(c)) malformed(m_text);
            value = value * 10 + static_cast<uint32_t>(c - '0');
        }
        if (value == 0 || value > 65535) malformed(m_text);
        port = slice(p);
        pathStart = portEnd;
    }
    if (pathStart < t.size()) pathAndQuery = slice(t.substr(pathStart));
}

uint32_t URL::getPort() const
{
    std::string_view p = view(port);
    if (!p.empty()) {
        uint32_t value = 0;
        for (char c : p) value = value * 10 + static_cast<uint32_t>(c - '0');
        return value;
    }
    return isSecure() ? 443 : 80;
}

bool URL::isSecure() const
{
    std::string_view s = view(scheme);
    return equalsNoCase(s, "HTTPS") || equalsNoCase(s, "WSS");
}

bool URL::sameOrigin(const URL& other) const
{
    return isSecure() == other.isSecure() && getPort() == other.getPort() &&
           TextParts::equalsNoCase(view(host), view(other.host));
}

std::string URL::connectHost() const
{
    std::string_view h = view(host);
    if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
    return std::string(h);
}

void URL::hostPort(std::string& target) const
{
    target.append(view(host));
    if (port.len > 0) {
        target.push_back(':');
        target.append(view(port));
    }
}

void URL::hostHeader(std::string& target) const
{
    target.append("Host: ");
    hostPort(target);
    target.append("\r\n");
}

void URL::requestLine(uint32_t methodCode, std::string& target) const
{
    methodName(methodCode, target);
    std::string_view p = view(pathAndQuery);
    if (p.empty())
        target.push_back('/');
    else
        target.append(p);
    target.append(" HTTP/1.1\r\n");
}

} // namespace Protocols::HTTP

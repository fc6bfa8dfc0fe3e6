#pragma once
// Protocols::HTTP::URL: one parsed absolute URL (scheme://host[:port][/path?query]) with the
// request line and Host header built from it. The slices point into the object's own copy of
// the text. Texts with control characters or spaces, bad ports and bad IPv6 literals are refused.
#include "Utils/StrSlice.h"

#include <cstdint>
#include <string>

namespace Protocols::HTTP {

class URL {
public:
    // Throws Exception "Malformed URL '%s'".
    explicit URL(std::string text);
    URL(const URL& other);
    URL& operator=(const URL&) = delete;
    virtual ~URL() = default;

    // The explicit port, else 443 for HTTPS and WSS (any case), else 80.
    uint32_t getPort() const;
    // "Host: host\r\n" or "Host: host:port\r\n" (the port as written).
    void hostHeader(std::string& target) const;
    // "host" or "host:port".
    void hostPort(std::string& target) const;
    // Replaces target with "<METHOD> <path and query, or /> HTTP/1.1\r\n".
    void requestLine(uint32_t methodCode, std::string& target) const;

    // True for the schemes HTTPS and WSS (any case).
    bool isSecure() const;
    // Same security, host (without case) and port: credentials meant for one may go to the other.
    bool sameOrigin(const URL& other) const;
    // The host to resolve and to name in TLS: an IPv6 literal without its brackets.
    std::string connectHost() const;

    const std::string& getText() const { return m_text; }

    Utils::StrSlice scheme;
    Utils::StrSlice host;
    Utils::StrSlice port;
    Utils::StrSlice pathAndQuery;

private:
    void parse();

    std::string m_text;
};

// Replaces target with the method name and its trailing space ("GET ", ..., "UNKNOWN ").
void methodName(uint32_t methodCode, std::string& target);

} // namespace Protocols::HTTP

/*
 * Tests URL parsing and the text built from a parsed URL. The constructor either splits its input
 * into slices of the URL's own text or throws, so the later steps (Host line, request line,
 * connect address, redirect target) start from parts that were already checked. Two further tests
 * cover maskedHead, which rewrites a request or response head so that it can be shown without
 * credentials or full links.
 */
#include "Protocols/HTTP/URL.h"

#include "Exception.h"
#include "Protocols/HTTP/Reference.h"

#include <gtest/gtest.h>

#include <string>

using Protocols::HTTP::URL;

namespace {

// port is the text as written and empty when absent, whereas effectivePort is the number to
// connect to, with the scheme's default filled in. connectHost differs from host for IPv6
// literals, which lose their brackets there.
struct UrlCase {
    const char* text;
    const char* scheme;
    const char* host;
    const char* port;
    const char* path;
    uint32_t effectivePort;
    const char* hostHeader;
    const char* connectHost;
};

const UrlCase kGood[] = {
    {"https://h/x", "https", "h", "", "/x", 443, "Host: h\r\n", "h"},
    {"https://h:8443/x", "https", "h", "8443", "/x", 8443, "Host: h:8443\r\n", "h"},
    {"wss://h", "wss", "h", "", "", 443, "Host: h\r\n", "h"},
    {"WsS://h/", "WsS", "h", "", "/", 443, "Host: h\r\n", "h"},
    {"http://h:80/x", "http", "h", "80", "/x", 80, "Host: h:80\r\n", "h"},
    {"http://example.com", "http", "example.com", "", "", 80, "Host: example.com\r\n", "example.com"},
    {"http://h/a/b?q=1&r=2#f", "http", "h", "", "/a/b?q=1&r=2#f", 80, "Host: h\r\n", "h"},
    {"http://h?x=1", "http", "h?x=1", "", "", 80, "Host: h?x=1\r\n", "h?x=1"},
    {"http://h:65535", "http", "h", "65535", "", 65535, "Host: h:65535\r\n", "h"},
    {"http://[::1]:8080/p", "http", "[::1]", "8080", "/p", 8080, "Host: [::1]:8080\r\n", "::1"},
    {"https://[2001:db8::1]/", "https", "[2001:db8::1]", "", "/", 443, "Host: [2001:db8::1]\r\n", "2001:db8::1"},
    {"http://127.0.0.1:1/", "http", "127.0.0.1", "1", "/", 1, "Host: 127.0.0.1:1\r\n", "127.0.0.1"},
};

std::string str(const Utils::StrSlice& s)
{
    return s.str();
}

} // namespace

TEST(URLTest, ParsesPartsPortsAndHostLines)
{
    for (const auto& c : kGood) {
        SCOPED_TRACE(c.text);
        URL u(c.text);
        EXPECT_EQ(str(u.scheme), c.scheme);
        EXPECT_EQ(str(u.host), c.host);
        EXPECT_EQ(str(u.port), c.port);
        EXPECT_EQ(str(u.pathAndQuery), c.path);
        EXPECT_EQ(u.getPort(), c.effectivePort);
        std::string h;
        u.hostHeader(h);
        EXPECT_EQ(h, c.hostHeader);
        EXPECT_EQ(u.connectHost(), c.connectHost);
    }
}

// Refusal happens in the constructor, so no URL object with bad parts can exist. Blanks and
// control characters matter most here, since the parts are later copied into request heads, where
// a line break would start a new header. The port rows enclose the valid range of 1 to 65535.
TEST(URLTest, RefusesMalformedText)
{
    const char* bad[] = {
        "h:80/x",                      // no "//"
        ":x",                          // colon first
        "http:",                       // nothing after the colon
        "noscheme",                    //
        "http://",                     // no host
        "http:///x",                   // empty host
        "http://h:/x",                 // empty port
        "http://h:0/",                 // port 0
        "http://h:65536/",             // port too large
        "http://h:80a/",               // not a number
        "http://h:123456/",            //
        "http://h x/",                 // blank
        "http://h/a b",                //
        "http://h/x\r\nX-Injected: 1", // line break into the head
        "http://h/\x7f",               //
        "http://h\t/",                 //
        "http://[::1/",                // unterminated literal
        "http://[zz::1]/",             // not an address
        "http://[::1]x/",              // junk after the literal
        "http://a]b/",                 //
        "http://user@h/",              // user information is not supported
        "1ttp://h/",                   // scheme must start with a letter
        "ht_tp://h/",                  //
    };
    for (const char* t : bad) {
        SCOPED_TRACE(t);
        try {
            URL u(t);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            // The message quotes the input unchanged, control characters included.
            EXPECT_EQ(e.message, std::string("Malformed URL '") + t + "'");
        }
    }
}

// Methods are numbered 1 to 9, and the rows for 0 and 10 show that a number just outside gives
// UNKNOWN instead of failing. A URL without a path is requested as "/".
TEST(URLTest, RequestLinesAndMethodNames)
{
    URL withPath("http://h/ws?x=1");
    URL noPath("http://h");
    const struct {
        uint32_t method;
        const char* line;
        const char* emptyPathLine;
    } cases[] = {
        {1, "GET /ws?x=1 HTTP/1.1\r\n", "GET / HTTP/1.1\r\n"},
        {2, "POST /ws?x=1 HTTP/1.1\r\n", "POST / HTTP/1.1\r\n"},
        {3, "HEAD /ws?x=1 HTTP/1.1\r\n", "HEAD / HTTP/1.1\r\n"},
        {4, "PUT /ws?x=1 HTTP/1.1\r\n", "PUT / HTTP/1.1\r\n"},
        {5, "DELETE /ws?x=1 HTTP/1.1\r\n", "DELETE / HTTP/1.1\r\n"},
        {6, "CONNECT /ws?x=1 HTTP/1.1\r\n", "CONNECT / HTTP/1.1\r\n"},
        {7, "OPTIONS /ws?x=1 HTTP/1.1\r\n", "OPTIONS / HTTP/1.1\r\n"},
        {8, "TRACE /ws?x=1 HTTP/1.1\r\n", "TRACE / HTTP/1.1\r\n"},
        {9, "PATCH /ws?x=1 HTTP/1.1\r\n", "PATCH / HTTP/1.1\r\n"},
        {0, "UNKNOWN /ws?x=1 HTTP/1.1\r\n", "UNKNOWN / HTTP/1.1\r\n"},
        {10, "UNKNOWN /ws?x=1 HTTP/1.1\r\n", "UNKNOWN / HTTP/1.1\r\n"},
    };
    for (const auto& c : cases) {
        // The string is reused for the second call too, so an implementation that appended would
        // fail at both checks.
        std::string out = "old text is replaced";
        withPath.requestLine(c.method, out);
        EXPECT_EQ(out, c.line);
        noPath.requestLine(c.method, out);
        EXPECT_EQ(out, c.emptyPathLine);
    }
    std::string m = "x";
    Protocols::HTTP::methodName(9, m);
    // The name replaces the old content and ends with a blank, ready for the path to follow
    // directly.
    EXPECT_EQ(m, "PATCH ");
}

// The parts are slices into the URL's text, so copying them as they are would leave the copy
// pointing into the original. Destroying the original before reading the parts makes such a
// mistake visible.
TEST(URLTest, CopyPointsIntoItsOwnText)
{
    auto original = std::make_unique<URL>("https://host.example:444/p?q");
    URL copy(*original);
    original.reset();
    EXPECT_EQ(copy.host.str(), "host.example");
    EXPECT_EQ(copy.port.str(), "444");
    EXPECT_EQ(copy.pathAndQuery.str(), "/p?q");
}

// A relative path replaces what follows the last slash of the base path: "/b/c" with "../d"
// becomes "/b/../d" and then "/d". Surplus ".." steps stop at the root. "//cdn/x" takes over just
// the scheme, so port 8443 is lost, while "/x/y" keeps host and port. "?new" keeps the path and
// replaces the query.
TEST(URLTest, RedirectTargetsResolveAgainstTheCurrentURL)
{
    const struct {
        const char* base;
        const char* location;
        const char* result;
    } cases[] = {
        {"http://a/b/c?q", "http://other/x", "http://other/x"},
        {"http://a/b/c?q", "HTTPS://other:8443/x", "HTTPS://other:8443/x"},
        {"https://a:8443/b/c", "//cdn/x", "https://cdn/x"},
        {"http://a:81/b/c?q", "/x/y", "http://a:81/x/y"},
        {"http://a/b/c?q", "d", "http://a/b/d"},
        {"http://a/b/c/", "d?e=1", "http://a/b/c/d?e=1"},
        {"http://a/b/c", "../d", "http://a/d"},
        {"http://a/b/c", "../../../d", "http://a/d"},
        {"http://a/b/c", "./d/./e", "http://a/b/d/e"},
        {"http://a/b/c", "..", "http://a/"},
        {"http://a/b/c?old", "?new", "http://a/b/c?new"},
        {"http://a", "d", "http://a/d"},
        {"http://[::1]:8080/b/c", "/x", "http://[::1]:8080/x"},
        {"http://a/b", "/x/../y", "http://a/y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " + " + c.location);
        URL base(c.base);
        EXPECT_EQ(Protocols::HTTP::resolveReference(base, c.location), c.result);
    }
}

// Header names are matched whole and without regard to case: proxy-authorization is masked, but
// X-Cookie-Note stays readable although it contains "Cookie". The names and the order of lines
// remain, so the head is still useful for diagnosis.
TEST(URLTest, MaskedHeadHidesSecretsOnly)
{
    std::string head = "GET /x HTTP/1.1\r\nHost: h\r\nAuthorization: Bearer abc\r\nproxy-authorization: Basic zz\r\n"
                       "Cookie: sid=1\r\nSet-Cookie: sid=2; Path=/\r\nX-Cookie-Note: visible\r\n\r\n";
    std::string masked = Protocols::HTTP::maskedHead(head);
    EXPECT_EQ(masked, "GET <2 bytes> HTTP/1.1\r\nHost: h\r\nAuthorization: ***\r\nproxy-authorization: ***\r\n"
                      "Cookie: ***\r\nSet-Cookie: ***\r\nX-Cookie-Note: visible\r\n\r\n");
    // Looks for the values themselves, as a second check that does not depend on the exact masked
    // layout.
    for (const char* secret : {"abc", "zz", "sid=1", "sid=2"}) EXPECT_EQ(masked.find(secret), std::string::npos);
}

// A link's path and query can grant access by themselves, so a request shows just their length:
// "/p/Kx81secret?sig=abc" is 21 bytes. Location is cut down to scheme and host, and a head with
// nothing to hide comes back unchanged.
TEST(URLTest, MaskedHeadShowsLinksByHostAndLength)
{
    const struct {
        const char* head;
        const char* expect;
    } cases[] = {
        {"GET /p/Kx81secret?sig=abc HTTP/1.1\r\nHost: h\r\n\r\n", "GET <21 bytes> HTTP/1.1\r\nHost: h\r\n\r\n"},
        {"HTTP/1.1 302 Found\r\nLocation: https://files.example.org/p/Kx81?sig=abc\r\n\r\n",
         "HTTP/1.1 302 Found\r\nLocation: https://files.example.org\r\n\r\n"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Protocols::HTTP::maskedHead(c.head), c.expect) << c.head;
}

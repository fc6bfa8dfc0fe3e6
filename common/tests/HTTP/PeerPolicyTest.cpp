/*
 * Checks the rules that decide which peers an HTTP request may go to. They work at three levels:
 * the numeric address, the URL's scheme, and its origin, meaning scheme, host and port together. A
 * policy object holds its own switches and origin list, while the list given to setServiceOrigins
 * is static and affects policies across the process. A test that sets that list therefore has to
 * empty it again.
 */
#include "ASIO/HTTPPeerPolicy.h"
#include "Protocols/HTTP/URL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PeerPolicyTest, OnlyPublicAddressesArePublic)
{
    const struct {
        const char* address;
        bool isPublic;
    } cases[] = {
        {"93.184.216.34", true},
        {"8.8.8.8", true},
        {"172.32.0.1", true},
        {"100.128.0.1", true},
        {"127.0.0.1", false},
        {"127.255.0.9", false},
        {"10.1.2.3", false},
        {"172.16.0.1", false},
        {"172.31.255.255", false},
        {"192.168.1.1", false},
        {"169.254.169.254", false},
        {"100.64.0.1", false},
        {"0.0.0.0", false},
        {"224.0.0.251", false},
        {"239.255.255.250", false},
        {"255.255.255.255", false},
        {"240.0.0.1", false},
        {"198.18.0.1", false},
        {"192.0.0.8", false},
        {"2606:2800:220:1::1", true},
        {"::1", false},
        {"::", false},
        {"fe80::1", false},
        {"fd00::1", false},
        {"fc00::1", false},
        {"ff02::1", false},
        {"fec0::1", false},
        {"::ffff:127.0.0.1", false},
        {"::ffff:10.0.0.1", false},
        {"::ffff:93.184.216.34", true},
        {"::127.0.0.1", false},
        {"64:ff9b::7f00:1", false},
        {"64:ff9b::5db8:d822", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ASIO::HTTPPeerPolicy::isPublicAddress(boost::asio::ip::make_address(c.address)), c.isPublic)
            << c.address;
}

// A new policy accepts https alone, in either letter case. Clearing httpsOnly adds http but does
// not open the way to other schemes such as ftp.
TEST(PeerPolicyTest, Schemes)
{
    ASIO::HTTPPeerPolicy policy;
    EXPECT_TRUE(policy.allowsScheme(Protocols::HTTP::URL("HTTPS://a.example/x")));
    EXPECT_FALSE(policy.allowsScheme(Protocols::HTTP::URL("http://a.example/x")));
    EXPECT_FALSE(policy.allowsScheme(Protocols::HTTP::URL("file://a.example/x")));
    EXPECT_FALSE(policy.allowsScheme(Protocols::HTTP::URL("wss://a.example/x")));
    policy.httpsOnly = false;
    EXPECT_TRUE(policy.allowsScheme(Protocols::HTTP::URL("http://a.example/x")));
    EXPECT_FALSE(policy.allowsScheme(Protocols::HTTP::URL("ftp://a.example/x")));
}

TEST(PeerPolicyTest, TheServiceIsTrustedByItsSchemeHostAndPortAlone)
{
    const struct {
        const char* service;
        const char* url;
        bool trusted;
    } cases[] = {
        {"https://Service.Example", "https://service.example/a", true},
        {"https://service.example", "https://service.example:443/a", true},
        {"https://service.example", "https://service.example:8443/a", false},
        {"https://service.example", "http://service.example/a", false},
        {"https://service.example", "https://service.example.evil/a", false},
        {"https://127.0.0.1:9443", "https://127.0.0.1:9443/a", true},
        {"https://127.0.0.1:9443", "https://127.0.0.1:9444/a", false},
        {"https://127.0.0.1:9443", "https://localhost:9443/a", false},
        {"https://127.0.0.1:9443", "https://[::1]:9443/a", false},
        {"https://127.0.0.1:9443", "https://127.0.0.2:9443/a", false},
        {"https://localhost:9443", "https://127.0.0.1:9443/a", false},
        {"https://[::1]:9443/ucp", "https://[::1]:9443/a", true},
        {"", "https://127.0.0.1/a", false},
        {"wss://127.0.0.1:9443/ucp", "https://127.0.0.1:9443/a", false},
        {"127.0.0.1", "https://127.0.0.1/a", false},
    };
    for (const auto& c : cases) {
        const ASIO::HTTPPeerPolicy policy = ASIO::HTTPPeerPolicy::forService(c.service);
        EXPECT_TRUE(policy.httpsOnly) << c.service;
        EXPECT_EQ(policy.isTrusted(Protocols::HTTP::URL(c.url)), c.trusted) << c.service << " " << c.url;
    }
}

TEST(PeerPolicyTest, TheSetUpsOtherServiceOriginsAreTrustedExactly)
{
    // A development set-up: the web origin by name, its listeners by address on other ports.
    ASIO::HTTPPeerPolicy::setServiceOrigins(
        {"https://127.0.0.1:9443", "https://127.0.0.1:9445/pages", "HTTPS://[::1]:9446", "ftp://127.0.0.1:21", "bad"});
    // The list is stored as plain origins: the path /pages is cut off, the scheme is lowercased,
    // and the ftp and unparsable entries are dropped without an error.
    EXPECT_EQ(ASIO::HTTPPeerPolicy::serviceOrigins(),
              (std::vector<std::string>{"https://127.0.0.1:9443", "https://127.0.0.1:9445", "https://[::1]:9446"}));
    const struct {
        const char* url;
        bool trusted;
    } cases[] = {
        {"https://localhost:9443/a", true},
        {"https://127.0.0.1:9443/avatar", true},
        {"https://127.0.0.1:9445/og/page", true},
        {"https://[::1]:9446/map", true},
        {"https://127.0.0.1:9444/a", false},
        {"http://127.0.0.1:9445/og/page", false},
        {"https://localhost:9445/og/page", false},
        {"https://[::1]:9445/og/page", false},
        {"https://127.0.0.1:9446/map", false},
        {"https://127.0.0.2:9443/a", false},
        {"https://127.0.0.1/a", false},
        {"https://127.0.0.1:21/a", false},
    };
    const ASIO::HTTPPeerPolicy policy = ASIO::HTTPPeerPolicy::forService("https://localhost:9443");
    for (const auto& c : cases) EXPECT_EQ(policy.isTrusted(Protocols::HTTP::URL(c.url)), c.trusted) << c.url;
    // The list is static and would otherwise leak into later tests. The check after it shows that
    // the extra origins are gone for a newly made policy.
    ASIO::HTTPPeerPolicy::setServiceOrigins({});
    EXPECT_FALSE(ASIO::HTTPPeerPolicy::forService("https://localhost:9443")
                     .isTrusted(Protocols::HTTP::URL("https://127.0.0.1:9445/og/page")));
}

} // namespace

TEST(PeerPolicyTest, OriginsNameSchemeHostAndPort)
{
    const struct {
        const char* url;
        const char* origin;
    } cases[] = {
        {"https://Files.Example/p/1?x=2", "https://files.example:443"},
        {"HTTPS://files.example:443/", "https://files.example:443"},
        {"https://files.example:8443/p", "https://files.example:8443"},
        {"http://files.example/p", "http://files.example:80"},
        {"https://[::1]:9000/p", "https://[::1]:9000"},
        {"ftp://files.example/p", ""},
        {"not a url", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ASIO::HTTPPeerPolicy::originOf(std::string(c.url)), c.origin) << c.url;

    ASIO::HTTPPeerPolicy policy;
    EXPECT_TRUE(policy.allowsOrigin(Protocols::HTTP::URL("https://any.example/")));
    // The switch decides whether the list is consulted. Off, an unlisted origin passes; on, an
    // empty list refuses it, so a forgotten list blocks requests rather than letting them through.
    policy.originsOnly = true;
    EXPECT_FALSE(policy.allowsOrigin(Protocols::HTTP::URL("https://any.example/"))) << "no origins: none allowed";
    policy.origins = {"https://files.example:8443"};
    EXPECT_TRUE(policy.allowsOrigin(Protocols::HTTP::URL("https://FILES.example:8443/a")));
    EXPECT_FALSE(policy.allowsOrigin(Protocols::HTTP::URL("https://files.example:8444/a"))) << "another port";
    EXPECT_FALSE(policy.allowsOrigin(Protocols::HTTP::URL("http://files.example:8443/a"))) << "another scheme";
}

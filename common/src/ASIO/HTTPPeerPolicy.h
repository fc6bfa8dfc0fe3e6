#pragma once
// ASIO::HTTPPeerPolicy: what a load of a URL that another user chose may reach. https only (unless
// httpsOnly is cleared), and, for every host but the trusted ones (the service's own), only public
// addresses: the resolved addresses of the URL and of each redirect target are checked before any
// of them is connected. A plain value; the loader keeps its copy.
#include <boost/asio/ip/address.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Protocols::HTTP {
class URL;
}

namespace ASIO {

struct HTTPPeerPolicy {
    bool httpsOnly = true;
    // Host names or address literals without port, compared without case.
    std::vector<std::string> trustedHosts;

    // https only, trusting serviceHost (a host name or address literal without port or brackets;
    // empty: none); a service on loopback (a development set-up) has its other origins there too,
    // so the loopback names are trusted with it.
    static HTTPPeerPolicy forService(const std::string& serviceHost);

    bool allowsScheme(const Protocols::HTTP::URL& url) const;
    bool isTrusted(std::string_view host) const;
    // False for loopback, link-local, private, shared (100.64/10), multicast, unspecified, broadcast
    // and reserved addresses, and for IPv6 forms that carry such an IPv4 address.
    static bool isPublicAddress(const boost::asio::ip::address& address) noexcept;
};

} // namespace ASIO

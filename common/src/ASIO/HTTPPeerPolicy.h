#pragma once
// ASIO::HTTPPeerPolicy: what a load of a URL that another user chose may reach. https only (unless
// httpsOnly is cleared), and, for every origin but the trusted ones (the service's own), only public
// addresses: the resolved addresses of the URL and of each redirect target are checked before any
// of them is connected. With origins set, the URL and each redirect target must be of one of them
// (attachment bytes come from the storage's origin alone). A plain value; the loader keeps its copy.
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
    // Origins as originOf gives them ("scheme://host:port"), whose addresses are not checked.
    std::vector<std::string> trustedOrigins;
    // With originsOnly, a load reaches only these origins (as originOf gives them; none when empty).
    bool originsOnly = false;
    std::vector<std::string> origins;

    // https only, trusting the origin of serviceURL (scheme, host and port; none when it is empty or
    // not an http or https URL) and the service origins set for the process (setServiceOrigins).
    static HTTPPeerPolicy forService(const std::string& serviceURL);
    // The service's origins besides the one each caller names (a development set-up's listeners
    // on other ports), as URLs; those that are no http or https URL are left out. Set at start
    // from the deployment settings; any thread.
    static void setServiceOrigins(const std::vector<std::string>& urls);
    static std::vector<std::string> serviceOrigins();

    bool allowsScheme(const Protocols::HTTP::URL& url) const;
    // True when the URL's origin is one of trustedOrigins.
    bool isTrusted(const Protocols::HTTP::URL& url) const;
    // True without originsOnly, else when the URL's origin is one of the origins.
    bool allowsOrigin(const Protocols::HTTP::URL& url) const;
    // "scheme://host:port" in lower case with the port always written; empty for text that is not
    // an http or https URL.
    static std::string originOf(const Protocols::HTTP::URL& url);
    static std::string originOf(const std::string& url);
    // False for loopback, link-local, private, shared (100.64/10), multicast, unspecified, broadcast
    // and reserved addresses, and for IPv6 forms that carry such an IPv4 address.
    static bool isPublicAddress(const boost::asio::ip::address& address) noexcept;
};

} // namespace ASIO

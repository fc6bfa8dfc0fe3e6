#include "ASIO/HTTPPeerPolicy.h"

#include "Protocols/HTTP/SliceView.h"
#include "Protocols/HTTP/TextParts.h"
#include "Protocols/HTTP/URL.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>
#include <mutex>

namespace ASIO {

namespace {

bool isPublicV4(const boost::asio::ip::address_v4& a) noexcept
{
    const uint32_t v = a.to_uint();
    auto in = [v](uint32_t net, unsigned bits) { return (v >> (32 - bits)) == (net >> (32 - bits)); };
    return !(in(0x00000000, 8)      // "this" network
             || in(0x0A000000, 8)   // 10/8
             || in(0x64400000, 10)  // 100.64/10 shared
             || in(0x7F000000, 8)   // loopback
             || in(0xA9FE0000, 16)  // link-local
             || in(0xAC100000, 12)  // 172.16/12
             || in(0xC0000000, 24)  // 192.0.0/24 protocol assignments
             || in(0xC0A80000, 16)  // 192.168/16
             || in(0xC6120000, 15)  // 198.18/15 benchmarking
             || in(0xE0000000, 4)   // multicast
             || in(0xF0000000, 4)); // reserved and broadcast
}

std::mutex g_serviceMutex;

std::vector<std::string>& serviceOriginList()
{
    static std::vector<std::string> list;
    return list;
}

} // namespace

HTTPPeerPolicy HTTPPeerPolicy::forService(const std::string& serviceURL)
{
    HTTPPeerPolicy policy;
    std::string origin = serviceURL.empty() ? std::string() : originOf(serviceURL);
    if (!origin.empty()) policy.trustedOrigins.push_back(std::move(origin));
    for (std::string& o : serviceOrigins())
        if (std::find(policy.trustedOrigins.begin(), policy.trustedOrigins.end(), o) == policy.trustedOrigins.end())
            policy.trustedOrigins.push_back(std::move(o));
    return policy;
}

void HTTPPeerPolicy::setServiceOrigins(const std::vector<std::string>& urls)
{
    std::vector<std::string> list;
    for (const std::string& url : urls) {
        std::string origin = originOf(url);
        if (!origin.empty() && std::find(list.begin(), list.end(), origin) == list.end())
            list.push_back(std::move(origin));
    }
    std::lock_guard<std::mutex> lock(g_serviceMutex);
    serviceOriginList() = std::move(list);
}

std::vector<std::string> HTTPPeerPolicy::serviceOrigins()
{
    std::lock_guard<std::mutex> lock(g_serviceMutex);
    return serviceOriginList();
}

bool HTTPPeerPolicy::allowsScheme(const Protocols::HTTP::URL& url) const
{
    const std::string_view scheme = Protocols::HTTP::view(url.scheme);
    namespace TP = Protocols::HTTP::TextParts;
    return TP::equalsNoCase(scheme, "https") || (!httpsOnly && TP::equalsNoCase(scheme, "http"));
}

bool HTTPPeerPolicy::isTrusted(const Protocols::HTTP::URL& url) const
{
    const std::string origin = originOf(url);
    for (const std::string& o : trustedOrigins)
        if (!origin.empty() && o == origin) return true;
    return false;
}

bool HTTPPeerPolicy::allowsOrigin(const Protocols::HTTP::URL& url) const
{
    if (!originsOnly) return true;
    const std::string origin = originOf(url);
    for (const std::string& o : origins)
        if (!origin.empty() && o == origin) return true;
    return false;
}

std::string HTTPPeerPolicy::originOf(const Protocols::HTTP::URL& url)
{
    namespace TP = Protocols::HTTP::TextParts;
    const std::string_view scheme = Protocols::HTTP::view(url.scheme);
    if (!TP::equalsNoCase(scheme, "https") && !TP::equalsNoCase(scheme, "http")) return {};
    if (url.host.len <= 0) return {};
    std::string out(scheme);
    out += "://";
    out += Protocols::HTTP::view(url.host);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    out += ':';
    out += std::to_string(url.getPort());
    return out;
}

std::string HTTPPeerPolicy::originOf(const std::string& url)
{
    try {
        return originOf(Protocols::HTTP::URL(url));
    } catch (const std::exception&) {
        return {};
    }
}

bool HTTPPeerPolicy::isPublicAddress(const boost::asio::ip::address& address) noexcept
{
    if (address.is_v4()) return isPublicV4(address.to_v4());
    const boost::asio::ip::address_v6 a = address.to_v6();
    if (a.is_v4_mapped()) return isPublicV4(boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, a));
    const auto b = a.to_bytes();
    bool zero96 = true; // ::/96: unspecified, loopback and the old IPv4-compatible form
    for (int i = 0; i < 12; ++i) zero96 = zero96 && b[i] == 0;
    if (zero96) return false;
    // 64:ff9b::/96 carries an IPv4 address for NAT64.
    static const uint8_t nat64[12] = {0x00, 0x64, 0xff, 0x9b, 0, 0, 0, 0, 0, 0, 0, 0};
    bool translated = true;
    for (int i = 0; i < 12; ++i) translated = translated && b[i] == nat64[i];
    if (translated) return isPublicV4(boost::asio::ip::address_v4({b[12], b[13], b[14], b[15]}));
    if ((b[0] & 0xFE) == 0xFC) return false;                 // fc00::/7 unique local
    if (b[0] == 0xFE && (b[1] & 0xC0) == 0x80) return false; // fe80::/10 link-local
    if (b[0] == 0xFE && (b[1] & 0xC0) == 0xC0) return false; // fec0::/10 old site-local
    if (b[0] == 0xFF) return false;                          // multicast
    return true;
}

} // namespace ASIO

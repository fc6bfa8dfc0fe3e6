#include "TKD/PeerPolicy.h"

#include "TKE/Settings.h"

namespace TKD {

std::string hostOfAuthority(const std::string& authority)
{
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        return close == std::string::npos ? std::string() : authority.substr(1, close - 1);
    }
    return authority.substr(0, authority.find(':'));
}

ASIO::HTTPPeerPolicy peerPolicy()
{
    ASIO::HTTPPeerPolicy policy;
    std::string host = hostOfAuthority(TKE::Settings::current().webHost);
    if (host.empty())
        return policy;
    // A service on loopback (a development set-up) has its other origins there too.
    boost::system::error_code ec;
    const boost::asio::ip::address literal = boost::asio::ip::make_address(host, ec);
    if (host == "localhost" || (!ec && literal.is_loopback()))
        policy.trustedHosts = {"localhost", "127.0.0.1", "::1"};
    policy.trustedHosts.push_back(std::move(host));
    return policy;
}

} // namespace TKD

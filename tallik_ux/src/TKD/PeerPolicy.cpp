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
    return ASIO::HTTPPeerPolicy::forService(hostOfAuthority(TKE::Settings::current().webHost));
}

} // namespace TKD

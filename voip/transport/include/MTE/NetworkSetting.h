#pragma once
// qv::MTE::NetworkSetting: how the media connections may reach the service, one per process: the
// HTTP proxy ("host:port", empty for none) that the signalling, gateway and data-network
// connections may go through, whether they may, and whether the data network may be tried
// directly before its gateway. The VoIP service fills it (VoIPService::setProxy, as the
// application finds it in its network settings) before calls start; a bridge transport and a
// data-network connector read it when they are made.
#include <string>

namespace qv::MTE {

struct NetworkSetting {
    std::string proxy;
    bool proxyAllowed = true;
    bool gatewayAllowed = true;

    static NetworkSetting& process();
};

} // namespace qv::MTE

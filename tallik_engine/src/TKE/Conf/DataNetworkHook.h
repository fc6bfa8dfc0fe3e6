#pragma once
// TKE::Conf::DataNetworkHook: the application's data-network step over DP::Net::SessionMgr: its stop
// drops the screen shares' parked sessions again, when the manager still exists.
#include "TKE/AppHooks.h"

namespace TKE::Conf {

class DataNetworkHook : public Hooks::DataNetwork {
public:
    void clearFreeList() override;
};

} // namespace TKE::Conf

#include "TKE/Conf/DataNetworkHook.h"

#include "DP/Net/SessionMgr.h"

namespace TKE::Conf {

void DataNetworkHook::clearFreeList()
{
    DP::Net::SessionMgr::clearFreeList();
}

} // namespace TKE::Conf

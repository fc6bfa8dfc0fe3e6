/*
 * Hands out the gateway URL as a copy made under the lock, and resets the connection data in full
 * or for a new channel.
 */
#include "SBCInfo.h"

namespace qv {

std::string SBCInfo::getGatewayURL()
{
    Utils::MutexLock guard(lock);
    return gatewayUrl;
}

void SBCInfo::clear()
{
    // Writing through volatile keeps the compiler from dropping the store.
    volatile uint32_t* secret = &key;
    *secret = 0;
    sid = mediaKey = serverVersion = welcomeTime = 0;
    gatewayUrl.clear();
    vqrUrl.clear();
    stunServer.clear();
    ipv6Prefix.clear();
    localIPv4.clear();
}

// Keeps vqrUrl, stunServer and localIPv4, which clear() empties too.
void SBCInfo::resetForChannel()
{
    volatile uint32_t* secret = &key;
    *secret = 0;
    sid = mediaKey = serverVersion = welcomeTime = 0;
    gatewayUrl.clear();
    ipv6Prefix.clear();
}

} // namespace qv

/*
 * Forwards each request unchanged to a static function of CSMap, keeps no state of its own and
 * moves the callback of hangUpAll along.
 */
#include "TKE/Conf/CallSessionsHook.h"

#include "TKE/Conf/CSMap.h"

namespace TKE::Conf {

void CallSessionsHook::syncVoipLegs()
{
    CSMap::syncAllVoipLegs();
}

void CallSessionsHook::updateActiveCallState()
{
    CSMap::updateActiveState();
}

bool CallSessionsHook::isAnyCallActive()
{
    return CSMap::hasActiveCall();
}

void CallSessionsHook::hangUpAll(std::function<void()> ended)
{
    CSMap::hangUpAll(std::move(ended));
}

} // namespace TKE::Conf

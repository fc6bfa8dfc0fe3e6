#pragma once
// ZAZ::UI::ZAZCallRecentClearAlerts: clears the alert of one call of a group on the service
// ("CallRecentClearAlerts"); on success the persona's history forgets the pending clear.
#include "ZAZ/UI/Calls/CallPeerInfo.h"
#include "ZAZ/UI/Session/ZAZPersonaRequest.h"

#include <cstdint>

namespace ZAZ::UI {

class ZAZCallRecentClearAlerts : public ZAZPersonaRequest {
public:
    ZAZCallRecentClearAlerts(BasePersona* persona, const CallGroupKey& key, uint64_t ts);

    void onSuccess(ZAZ::ProgressStatus* result) override;

private:
    CallGroupKey m_key;
    uint64_t m_ts;
};

} // namespace ZAZ::UI

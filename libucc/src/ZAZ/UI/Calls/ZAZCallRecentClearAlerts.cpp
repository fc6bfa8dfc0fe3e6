#include "ZAZ/UI/Calls/ZAZCallRecentClearAlerts.h"

#include "UCP/PKT/CallMessage.h"
#include "ZAZ/UI/Calls/ACallHistory.h"
#include "ZAZ/UI/Session/BasePersona.h"
#include "ZAZ/UI/Calls/ZAZCallRecentRequest.h"

namespace ZAZ::UI {

ZAZCallRecentClearAlerts::ZAZCallRecentClearAlerts(BasePersona* persona, const CallGroupKey& key, uint64_t ts)
    : ZAZPersonaRequest("CallRecentClearAlerts", persona,
                        ZAZCallRecentRequest::makeMessage(0, ZAZCallRecentRequest::ClearAlert, key, ts, 0)),
      m_key(key),
      m_ts(ts)
{}

void ZAZCallRecentClearAlerts::onSuccess(ZAZ::ProgressStatus*)
{
    const CallGroupKey key = m_key;
    const uint64_t ts = m_ts;
    postToUI([key, ts](BasePersona& persona) {
        if (ACallHistory* history = persona.callHistory())
            history->onClearAlertsDone(key, ts);
    });
}

} // namespace ZAZ::UI

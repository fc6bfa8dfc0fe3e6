#include "TKE/UI/StartPrivateChatTask.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "TKE/DecimalId.h"

namespace TKE::UI {

void StartPrivateChatTask::run()
{
    const std::optional<uint64_t> peer = DecimalId::parseAll(m_subscriptionId);
    if (!peer || *peer == 0) {
        // The id comes from the service: escaped, it cannot end the line.
        LOG_WRN("StartPrivateChatTask bad peer id [%s]", Log::outsideText(m_subscriptionId, 64).c_str());
        return;
    }
    LOG_INF("StartPrivateChatTask peerId %llu", static_cast<unsigned long long>(*peer));
    session->openPrivateChat(*peer);
}

} // namespace TKE::UI

#include "TKE/UI/StartPrivateChatTask.h"

#include "Log/Log.h"
#include "TKE/DecimalId.h"

#include <algorithm>

namespace TKE::UI {

void StartPrivateChatTask::run()
{
    const std::optional<uint64_t> peer = DecimalId::parseAll(m_subscriptionId);
    if (!peer || *peer == 0) {
        LOG_WRN("StartPrivateChatTask bad peer id [%.*s]", int(std::min<size_t>(m_subscriptionId.size(), 64)),
                m_subscriptionId.c_str());
        return;
    }
    LOG_INF("StartPrivateChatTask peerId %llu", static_cast<unsigned long long>(*peer));
    session->openPrivateChat(*peer);
}

} // namespace TKE::UI

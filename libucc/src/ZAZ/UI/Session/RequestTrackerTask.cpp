/*
 * Carries a copied progress report to the UI thread and delivers it there by cookie.
 */
#include "ZAZ/UI/Session/RequestTrackerTask.h"

#include "Log/Log.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Session/NetClient.h"

namespace ZAZ::UI {

RequestTrackerTask::RequestTrackerTask(uint32_t cookie, const ZAZ::ProgressStatus& result)
    : ResolvTask("RequestTracker"), m_cookie(cookie), m_result(result)
{
    LOG_MA2("ZAZ::UI::RequestTrackerTask[%p]::RequestTrackerTask(%u)", static_cast<void*>(this), cookie);
}

RequestTrackerTask::~RequestTrackerTask()
{
    LOG_MA2("ZAZ::UI::RequestTrackerTask[%p]::~RequestTrackerTask(%u)", static_cast<void*>(this), m_cookie);
}

// The owner id is unused because trackers are filed per client, not per persona. Without a main
// client the report is dropped.
void RequestTrackerTask::ui_exec(NetClient& netClient, uint64_t)
{
    if (AClient* client = netClient.client()) client->requestTrackers().deliver(m_cookie, m_result);
}

std::string RequestTrackerTask::taskName() const
{
    return "RequestTracker for " + std::to_string(m_cookie);
}

} // namespace ZAZ::UI

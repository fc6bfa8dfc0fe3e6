/*
 * Supplies the defaults for a tracked request: progress items are declined and cancelling does
 * nothing, so a subclass has to write onResult and nothing else.
 */
#include "ZAZ/UI/Session/RequestTracker.h"

#include "Log/Log.h"

namespace ZAZ::UI {

RequestTracker::RequestTracker(uint32_t cookie) noexcept : m_cookie(cookie)
{
    LOG_MA1("ZAZ::UI::RequestTracker[%p]::RequestTracker(%u)", static_cast<void*>(this), cookie);
}

RequestTracker::~RequestTracker()
{
    LOG_MA1("ZAZ::UI::RequestTracker[%p]::~RequestTracker(%u)", static_cast<void*>(this), m_cookie);
}

bool RequestTracker::onProgress(ZAZ::ProgressStatus&)
{
    return false;
}

void RequestTracker::onCancel() {}

} // namespace ZAZ::UI

#include "ZAZ/UI/MMCancelRequest.h"

#include "ZAZ/UI/AMeetingsManager.h"

namespace ZAZ::UI {

void MMCancelRequest::fail(ErrorPtr error)
{
    post([meeting = m_meeting, error](AMeetingsManager& m) { m.onCancelFailed(meeting.get(), error.get()); });
}

} // namespace ZAZ::UI

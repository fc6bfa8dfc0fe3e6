/*
 * Takes over the function to run later and logs the task's creation and end with its address, so
 * both can be paired.
 */
#include "ZAZ/UI/Session/IOFResolveTask.h"

#include "Log/Log.h"

namespace ZAZ::UI {

IOFResolveTask::IOFResolveTask(std::function<void()> fn) : ResolvTask("IOF"), m_fn(std::move(fn))
{
    LOG_MA2("ZAZ::UI::IOFResolveTask[%p]::IOFResolveTask()", static_cast<void*>(this));
}

IOFResolveTask::~IOFResolveTask()
{
    LOG_MA2("ZAZ::UI::IOFResolveTask[%p]::~IOFResolveTask()", static_cast<void*>(this));
}

} // namespace ZAZ::UI

/*
 * Moves the given function into the task, where it waits for ui_exec, and logs the start and end
 * of the task's life.
 */
#include "ZAZ/UI/Session/MainClientFTask.h"

#include "Log/Log.h"

namespace ZAZ::UI {

MainClientFTask::MainClientFTask(std::function<void(NetClient&)> fn) : ResolvTask("ftask"), m_fn(std::move(fn))
{
    LOG_MA2("ZAZ::UI::MainClientFTask[%p]::MainClientFTask()", static_cast<void*>(this));
}

MainClientFTask::~MainClientFTask()
{
    LOG_MA2("ZAZ::UI::MainClientFTask[%p]::~MainClientFTask()", static_cast<void*>(this));
}

} // namespace ZAZ::UI

/*
 * Reports the Established state from a queued task's UI step; NetClient::io_onStateChanged returns
 * for that state without posting it to the main client itself.
 */
#include "ZAZ/UI/Session/LoginOkTask.h"

#include "Log/Log.h"
#include "ZAZ/ConnectionState.h"
#include "ZAZ/UI/Session/NetClient.h"

namespace ZAZ::UI {

LoginOkTask::LoginOkTask() : ResolvTask("LoginOk")
{
    LOG_MA2("ZAZ::UI::LoginOkTask[%p]::LoginOkTask()", static_cast<void*>(this));
}

LoginOkTask::~LoginOkTask()
{
    LOG_MA2("ZAZ::UI::LoginOkTask[%p]::~LoginOkTask()", static_cast<void*>(this));
}

void LoginOkTask::ui_exec(NetClient& netClient, uint64_t)
{
    netClient.ui_onStateChanged(ZAZ::Established);
}

} // namespace ZAZ::UI

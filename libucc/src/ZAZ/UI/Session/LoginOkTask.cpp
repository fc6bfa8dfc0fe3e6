#include "ZAZ/UI/Session/LoginOkTask.h"

#include "ZAZ/ConnectionState.h"
#include "ZAZ/UI/Session/NetClient.h"

namespace ZAZ::UI {

void LoginOkTask::ui_exec(NetClient& netClient, uint64_t)
{
    netClient.ui_onStateChanged(ZAZ::Established);
}

} // namespace ZAZ::UI

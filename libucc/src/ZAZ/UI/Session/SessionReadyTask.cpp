#include "ZAZ/UI/Session/SessionReadyTask.h"

#include "Log/Log.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Session/AClient2.h"
#include "ZAZ/UI/Calls/NCPlugin.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Calls/PhoneCallPlugin.h"

namespace ZAZ::UI {

SessionReadyTask::SessionReadyTask(uint64_t uid, int32_t channel)
    : ResolvTask("SessionReadyTask"), m_uid(uid), m_channel(channel)
{
    LOG_MA2("ZAZ::UI::SessionReadyTask[%p]::SessionReadyTask()", static_cast<void*>(this));
}

SessionReadyTask::~SessionReadyTask()
{
    LOG_MA2("ZAZ::UI::SessionReadyTask[%p]::~SessionReadyTask()", static_cast<void*>(this));
}

void SessionReadyTask::scheduleUI(NetClient& netClient, Resolver& resolver)
{
    ResolvTask::scheduleUI(netClient, resolver);
    scheduleUI2(netClient, resolver);
}

void SessionReadyTask::ui_exec(NetClient& netClient, uint64_t)
{
    LOG_EVT("ZAZ::UI on persona %llu session ready on channel %u", static_cast<unsigned long long>(m_uid),
            static_cast<uint32_t>(m_channel));
    if (m_channel != 0) return;
    AClient* client = netClient.client();
    if (!client) return;
    client->processSessionReady();
    if (PhoneCallPlugin* plugin = netClient.phoneCallPlugin()) plugin->onSessionReady();
}

void SessionReadyTask::ui2_exec(NetClient& netClient, uint64_t)
{
    if (AClient2* client2 = netClient.client2()) client2->onSessionReady(m_uid, m_channel);
}

} // namespace ZAZ::UI

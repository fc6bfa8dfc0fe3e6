#include "ZAZ/UI/Session/SubChannelTask.h"

#include "Log/Log.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Contacts/ANetUserInfo.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/Resolver.h"

namespace ZAZ::UI {

SubChannelTask::SubChannelTask(uint64_t uid, int32_t channel, std::string token)
    : ResolvTask("SubChannelTask"), m_uid(uid), m_channel(channel), m_token(std::move(token))
{
    LOG_MA2("ZAZ::UI::SubChannelTask[%p]::SubChannelTask()", static_cast<void*>(this));
}

SubChannelTask::~SubChannelTask()
{
    LOG_MA2("ZAZ::UI::SubChannelTask[%p]::~SubChannelTask()", static_cast<void*>(this));
}

void SubChannelTask::requestObjects(Resolver& resolver)
{
    m_info.reset(resolver.needUserInfo(m_uid));
}

bool SubChannelTask::isReady(Resolver&)
{
    return m_info && m_info->isResolved();
}

void SubChannelTask::ui_exec(NetClient& netClient, uint64_t)
{
    if (AClient* client = netClient.client()) client->onSubChannel(m_channel, m_uid, m_token);
}

std::string SubChannelTask::taskName() const
{
    char text[96];
    snprintf(text, sizeof text, "SubChannelTask[%p] %llu %u", static_cast<const void*>(this),
             static_cast<unsigned long long>(m_uid), static_cast<uint32_t>(m_channel));
    return text;
}

} // namespace ZAZ::UI

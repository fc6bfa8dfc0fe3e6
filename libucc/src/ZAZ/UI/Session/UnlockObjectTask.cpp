#include "ZAZ/UI/Session/UnlockObjectTask.h"

#include "Log/Log.h"
#include "ZAZ/UI/Chats/AChatInfo.h"
#include "ZAZ/UI/Chats/AGuestInfo.h"
#include "ZAZ/UI/Contacts/ANetUserInfo.h"
#include "ZAZ/UI/Session/Resolver.h"

namespace ZAZ::UI {

UnlockObjectTask::UnlockObjectTask(AObjectInfo* info) : ResolvTask("UlockObject"), m_info(info)
{
    LOG_MA2("ZAZ::UI::UnlockObjectTask[%p]::UnlockObjectTask()", static_cast<void*>(this));
}

UnlockObjectTask::~UnlockObjectTask()
{
    LOG_MA2("ZAZ::UI::UnlockObjectTask[%p]::~UnlockObjectTask()", static_cast<void*>(this));
}

bool UnlockObjectTask::isReady(Resolver& resolver)
{
    if (!m_info->isResolved()) {
        m_info->checkResolved(resolver);
        if (m_info->isResolved()) AObjectInfo::publish(m_info.get(), resolver);
    }
    return m_info->isResolved();
}

void UnlockObjectTask::scheduleUI(NetClient&, Resolver& resolver)
{
    AChatInfo* chat = m_info->kind() == AObjectInfo::KindChat ? static_cast<AChatInfo*>(m_info.get()) : nullptr;
    if (chat) {
        for (const auto& [uid, member] : chat->data.members) {
            ANetUserInfo* user = resolver.findUserInfo(uid);
            if (!user) {
                LOG_PNC("Chat member %llu not found", static_cast<unsigned long long>(uid));
                continue;
            }
            if (user->markUIBound()) AObjectInfo::publish(user, resolver);
        }
        for (auto& [gid, guest] : chat->data.guests) guest->markUIBound();
    }
    if (m_info->markUIBound()) {
        AObjectInfo::publish(m_info.get(), resolver);
        return;
    }
    if (chat)
        for (auto& [gid, guest] : chat->data.guests) AObjectInfo::publish(guest.get(), resolver);
}

void UnlockObjectTask::onDropped()
{
    if (m_info->isResolved()) (void)m_info->markUIBound();
}

std::string UnlockObjectTask::taskName() const
{
    char text[160];
    if (m_info->kind() == AObjectInfo::KindChat) {
        const ZAZ::UserChatID& id = static_cast<AChatInfo*>(m_info.get())->chatId();
        snprintf(text, sizeof text, "UlockObject for chat " ZAZ_CHAT_FMT, ZAZ_CHAT_ARGS(id));
    } else if (m_info->kind() == AObjectInfo::KindUser) {
        snprintf(text, sizeof text, "UlockObject for user %llu",
                 static_cast<unsigned long long>(static_cast<ANetUserInfo*>(m_info.get())->userId));
    } else {
        snprintf(text, sizeof text, "UlockObject for object %p", static_cast<void*>(m_info.get()));
    }
    return text;
}

} // namespace ZAZ::UI

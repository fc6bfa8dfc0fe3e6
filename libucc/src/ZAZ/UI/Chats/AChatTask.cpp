#include "ZAZ/UI/Chats/AChatTask.h"

#include "Log/Log.h"
#include "Utils/Format.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Contacts/ANetUserInfo.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/Resolver.h"

namespace ZAZ::UI {

AChatTask::~AChatTask() = default;

void AChatTask::requestObjects(Resolver& resolver)
{
    if (m_info) {
        LOG_PNC("ZAZ::UI::AChatTask::requestObjects - chat info already defined");
        return;
    }
    m_info.reset(resolver.needChatInfo(m_chat, 0, false));
}

bool AChatTask::isReady(Resolver& resolver)
{
    if (!m_info) return false;
    if (!m_info->isResolved()) {
        m_info->checkResolved(resolver);
        if (m_info->isResolved()) AObjectInfo::publish(m_info.get(), resolver);
    }
    if (m_info->isResolved() && m_info->hasFlag(AChatInfo::SyncCheckPending)) {
        LOG_EVT("ZAZ::UI::%s invalidate insync chat " ZAZ_CHAT_FMT, name, ZAZ_CHAT_ARGS(m_chat));
        resolver.invalidateChat(m_info.get());
    }
    return m_info->isResolved();
}

void AChatTask::ui_exec(NetClient& netClient, uint64_t)
{
    AClient* client = netClient.client();
    AChat* chat = client ? client->findChat(m_chat) : nullptr;
    if (!chat) {
        LOG_PNC("ZAZ::UI::AChatTask chat " ZAZ_CHAT_FMT " not found", ZAZ_CHAT_ARGS(m_chat));
        return;
    }
    ui_exec4Chat(netClient, *chat);
}

std::string AChatTask::taskName() const
{
    return Utils::format("%s for chat " ZAZ_CHAT_FMT, name, ZAZ_CHAT_ARGS(m_chat));
}

void AChatTask::ui_exec4Chat(NetClient&, AChat&)
{
    LOG_PNC("ZAZ::UI::AChatTask::ui_exec4Chat() - not implemented");
}

bool AChatTask::resolvesUsers(Resolver& resolver)
{
    NetClient* client = resolver.netClient();
    return client && (client->flags() & NetClient::ResolveUsers) != 0;
}

bool AChatTask::userReady(Resolver& resolver, uint64_t uid)
{
    if (!resolvesUsers(resolver)) return true;
    ANetUserInfo* user = resolver.findUserInfo(uid);
    return user && user->isResolved();
}

void AChatTask::requestWithUsers(Resolver& resolver, uint64_t time, std::initializer_list<uint64_t> users)
{
    AChatTask::requestObjects(resolver);
    if (m_info && time != 0) m_info->touch(time, false, nullptr);
    if (!resolvesUsers(resolver)) return;
    for (uint64_t uid : users) resolver.needUserInfo(uid);
}

bool AChatTask::readyWithUsers(Resolver& resolver, std::initializer_list<uint64_t> users)
{
    bool ready = true;
    for (uint64_t uid : users) ready = ready && userReady(resolver, uid);
    return AChatTask::isReady(resolver) && ready;
}

} // namespace ZAZ::UI

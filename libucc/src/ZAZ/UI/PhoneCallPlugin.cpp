#include "ZAZ/UI/PhoneCallPlugin.h"

#include "ZAZ/UI/AChat.h"
#include "ZAZ/UI/NetClient.h"

#include <utility>

namespace ZAZ::UI {

void PhoneCallPlugin::onChatStartFailed(AChat* chat)
{
    const UserChatID chatId = chat->chatId();
    dispatch([chatId](APhoneCallManager& m) { m.onChatStartFailed(chatId); });
}

void PhoneCallPlugin::dispatch(Task task)
{
    if (!m_manager) return;
    if (m_manager->callsInPlace()) {
        task(*m_manager);
        return;
    }
    NetClient* client = m_manager->client();
    if (!client) return;
    APhoneCallManager::Ptr manager = m_manager;
    NetClient::Ptr net(client);
    client->postToIO([net, manager, task = std::move(task)] {
        if (!net->isAlive()) return;
        manager->post([manager, task] { task(*manager); });
    });
}

} // namespace ZAZ::UI

/*
 * Holds the client for the manager's lifetime and gives the service commands empty bodies, so a
 * subclass overrides just those it handles. Tasks take their way to the UI through post().
 */
#include "ZAZ/UI/APhoneCallManager.h"

#include "Log/Log.h"
#include "ZAZ/UI/AClient.h"
#include "ZAZ/UI/NetClient.h"

namespace ZAZ::UI {

APhoneCallManager::APhoneCallManager(NetClient* client) : m_client(client)
{
    // The member is a plain pointer, so the count is kept by hand: this reference pairs with the
    // release() in the destructor. Both skip a null client.
    if (m_client) m_client->addRef();
    LOG_MA1("ZAZ::UI::APhoneCallManager[%p]::APhoneCallManager()", static_cast<void*>(this));
}

APhoneCallManager::~APhoneCallManager()
{
    LOG_MA1("ZAZ::UI::APhoneCallManager[%p]::~APhoneCallManager()", static_cast<void*>(this));
    if (m_client) m_client->release();
}

void APhoneCallManager::post(Task task)
{
    // Looked up anew for each task. Without a UI object the task is destroyed unrun, so nobody may
    // wait for its effect.
    AClient* ui = m_client ? m_client->client() : nullptr;
    if (!ui) return;
    ui->postToUI(std::move(task));
}

void APhoneCallManager::onCallInfo(PhoneCallInfo*, uint32_t) {}
void APhoneCallManager::onCallClose(uint64_t, bool) {}
void APhoneCallManager::onCallConnected(uint64_t) {}
void APhoneCallManager::onCallDisconnected(uint64_t) {}
void APhoneCallManager::onCallStatus(uint64_t, uint32_t) {}
void APhoneCallManager::onCallStarted(uint64_t, uint32_t) {}
void APhoneCallManager::onCallPrice(uint64_t, uint32_t) {}
void APhoneCallManager::onMemberInfo(uint64_t, PCMemberInfo*, uint32_t) {}
void APhoneCallManager::onMemberClosed(uint64_t, uint64_t) {}
void APhoneCallManager::onFlushMembers(uint64_t) {}
void APhoneCallManager::onCallMoved(PhoneCallMoveInfo*) {}
void APhoneCallManager::onPersonaReady(uint64_t) {}
void APhoneCallManager::onReset() {}
void APhoneCallManager::onStartFailed(uint32_t) {}
void APhoneCallManager::onChatStartFailed(const UserChatID&) {}
void APhoneCallManager::onCallEnded(uint64_t) {}

} // namespace ZAZ::UI

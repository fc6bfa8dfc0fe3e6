/*
 * Connects the engine's session to the C callbacks of the link. The create methods supply the list
 * and client types of this interface, and the accessors rely on that when they cast back. Events
 * go straight to their callback, and a null callback drops them.
 */
#include "TKD/Handle.h"
#include "TKD/UxUserSession.h"

#include "Log/Log.h"
#include "ZAZ/UxClient.h"

namespace TKD {

UxUserSession::UxUserSession(const tkd_us_UxLink& link) : m_link(link)
{
    LOG_MA1("TKD::UxUserSession[%p]::UxUserSession()", static_cast<void*>(this));
}

UxUserSession::~UxUserSession()
{
    LOG_MA1("TKD::UxUserSession[%p]::~UxUserSession()", static_cast<void*>(this));
}

TKE::UI::SubscriptionList::Ptr UxUserSession::createSubscriptionList()
{
    return makeRef<UxSubscriptionList>();
}

ZAZ::UI::AClient* UxUserSession::createClient()
{
    return new ZAZ::UxClient(this);
}

TKE::UI::DeviceSessionList::Ptr UxUserSession::createDeviceSessionList()
{
    return makeRef<UxDeviceSessionList>();
}

UxSubscriptionList* UxUserSession::uxSubscriptions() const noexcept
{
    // The unchecked cast holds because createSubscriptionList makes this very type; change both
    // together.
    return static_cast<UxSubscriptionList*>(subscriptions());
}

UxDeviceSessionList* UxUserSession::uxDeviceSessions() const noexcept
{
    return static_cast<UxDeviceSessionList*>(deviceSessions());
}

void UxUserSession::onRecentChanged()
{
    if (m_link.onRecentChanged) m_link.onRecentChanged();
}

void UxUserSession::selectChat(ZAZ::UI::AChat* chat)
{
    if (m_link.selectChat) m_link.selectChat(TKD::handleOf<tkd_zaz_chat>(chat));
}

void UxUserSession::close()
{
    // The callbacks are cleared before the base class closes, so events raised during that close
    // no longer reach the UI.
    m_link = tkd_us_UxLink{};
    // A request still holding a list may change it later: the UI hears nothing of that.
    if (UxSubscriptionList* list = uxSubscriptions()) list->resetLink();
    if (UxDeviceSessionList* list = uxDeviceSessions()) list->resetLink();
    UserSession::close();
}

void UxUserSession::onBlocked(const std::string& reason)
{
    // The base call or the callback may release the session, so this reference keeps it alive
    // until the method returns.
    Ptr keep(this);
    UserSession::onBlocked(reason);
    if (m_link.onBlocked) m_link.onBlocked(reason.data(), static_cast<uint32_t>(reason.size()));
}

void UxUserSession::onCallForChatClosed(const UCP::ChatID& chat)
{
    if (m_link.onCallForChatClosed) m_link.onCallForChatClosed(chat.first, chat.second);
}

} // namespace TKD

#pragma once
// TKD::UxUserSession: the signed-in session as the UI drives it: the engine's session with the
// C interface's client and lists, whose events reach the UI through the link's callbacks. Close
// clears the callbacks (the lists' too), so nothing reaches the UI after the UI stopped the
// session. Reference-counted; the UI's reference is the first. Thread: the main window's UI thread.
#include "TKD/UxDeviceSessionList.h"
#include "TKD/UxSubscriptionList.h"
#include "TKE/UI/UserSession.h"
#include "tkd_api.h"

#include <string>

namespace TKD {

class UxUserSession : public TKE::UI::UserSession {
public:
    using Ptr = RefObj::Ptr<UxUserSession>;

    explicit UxUserSession(const tkd_us_UxLink& link);
    ~UxUserSession() override;

    TKE::UI::SubscriptionList::Ptr createSubscriptionList() override;
    ZAZ::UI::AClient* createClient() override;
    TKE::UI::DeviceSessionList::Ptr createDeviceSessionList() override;
    void onRecentChanged() override;
    void selectChat(ZAZ::UI::AChat* chat) override;
    void close() override;
    void onBlocked(const std::string& reason) override;
    void onCallForChatClosed(const UCP::ChatID& chat) override;

    UxSubscriptionList* uxSubscriptions() const noexcept;
    UxDeviceSessionList* uxDeviceSessions() const noexcept;

private:
    tkd_us_UxLink m_link;
};

} // namespace TKD

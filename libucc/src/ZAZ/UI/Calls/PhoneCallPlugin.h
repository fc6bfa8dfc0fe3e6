#pragma once
// ZAZ::UI::PhoneCallPlugin: the plug-in that turns a chat's conference-call reports into phone
// calls of the phone-call manager, addressed "chat:" and the chat's 48 hex digits. Holds one
// reference of the manager. Thread: the UI thread; the manager's work runs on the manager's thread
// through dispatch().
#include "ZAZ/UI/Calls/APhoneCallManager.h"
#include "ZAZ/UI/Calls/NCPlugin.h"
#include "ZAZ/UI/Calls/PhoneCallInfo.h"

#include <functional>

namespace ZAZ::UI {

class PhoneCallPlugin : public NCPlugin {
public:
    using Task = std::function<void(APhoneCallManager&)>;

    explicit PhoneCallPlugin(APhoneCallManager* manager) : m_manager(manager) {}
    ~PhoneCallPlugin() override = default;

    // A chat got a call record, or its record changed: the manager creates or updates the call.
    void onChatCallStarted(AChat* chat, ACallInfo* call) override;
    void onChatStartFailed(AChat* chat) override;
    void onChatCallChanged(AChat* chat, ACallInfo* call) override { onChatCallStarted(chat, call); }
    // The chat dropped its record: the manager ends the call of the invitation id.
    void onChatCallEnded(AChat* chat, ACallInfo* call) override;

    // The call record of the chat's conference call; the call info must carry its invitation.
    static PhoneCallInfo::Ptr makeCallInfo(AChat* chat, ACallInfo* call);

    // Runs the task against the manager: at once when the manager takes calls in place, otherwise
    // through the client's network thread to the manager's post (dropped once the client has no
    // UI side).
    void dispatch(Task task);

    APhoneCallManager* manager() const noexcept { return m_manager.get(); }

protected:
    APhoneCallManager::Ptr m_manager;
};

} // namespace ZAZ::UI

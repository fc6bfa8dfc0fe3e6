#pragma once
// ZAZ::UI::PhoneCallPlugin: the plug-in that turns a chat's conference-call reports into phone
// calls of the phone-call manager. Holds one reference of the manager. Thread: the UI thread; the
// manager's work runs on the manager's thread through dispatch().
#include "ZAZ/UI/APhoneCallManager.h"
#include "ZAZ/UI/NCPlugin.h"

#include <functional>

namespace ZAZ::UI {

class PhoneCallPlugin : public NCPlugin {
public:
    using Task = std::function<void(APhoneCallManager&)>;

    explicit PhoneCallPlugin(APhoneCallManager* manager) : m_manager(manager) {}
    ~PhoneCallPlugin() override = default;

    void onChatStartFailed(AChat* chat) override;

    // Runs the task against the manager: at once when the manager takes calls in place, otherwise
    // through the client's network thread to the manager's post (dropped once the client has no
    // UI side).
    void dispatch(Task task);

    APhoneCallManager* manager() const noexcept { return m_manager.get(); }

protected:
    APhoneCallManager::Ptr m_manager;
};

} // namespace ZAZ::UI

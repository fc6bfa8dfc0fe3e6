#pragma once
// ZAZ::UI::PhoneCallPlugin: the plug-in that turns a chat's conference-call reports into phone
// calls of the phone-call manager. Holds one reference of the manager; the reports themselves are
// filled in by the phone-call stage. Thread: the UI thread.
#include "ZAZ/UI/APhoneCallManager.h"
#include "ZAZ/UI/NCPlugin.h"

namespace ZAZ::UI {

class PhoneCallPlugin : public NCPlugin {
public:
    explicit PhoneCallPlugin(APhoneCallManager* manager) : m_manager(manager) {}
    ~PhoneCallPlugin() override = default;

    APhoneCallManager* manager() const noexcept { return m_manager.get(); }

protected:
    APhoneCallManager::Ptr m_manager;
};

} // namespace ZAZ::UI

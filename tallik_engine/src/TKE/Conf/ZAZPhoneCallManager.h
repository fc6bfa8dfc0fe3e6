#pragma once
// TKE::Conf::ZAZPhoneCallManager: the engine's phone-call manager: turns the client's phone-call
// events into call sessions (through the call-session map) and participant changes, and runs the
// client's deferred work on the engine thread. The newest one is the process-wide manager (set on
// the engine thread). Counted; engine thread.
#include "ZAZ/UI/Calls/APhoneCallManager.h"

namespace TKE::Conf {

class ZAZPhoneCallManager : public ZAZ::UI::APhoneCallManager {
public:
    using Ptr = RefObj::Ptr<ZAZPhoneCallManager>;

    // Posts the task that makes this manager the process-wide one.
    explicit ZAZPhoneCallManager(ZAZ::UI::NetClient* client);
    ~ZAZPhoneCallManager() override;

    static ZAZPhoneCallManager* instance() noexcept;
    // Makes manager the process-wide one at once (engine thread).
    static void install(ZAZPhoneCallManager* manager);
    // Clears the process-wide manager when it is this one.
    void unregister();

    void onCallClosed(ZAZ::UI::PhoneCall* call) override;
    void onCallCreated(ZAZ::UI::PhoneCall* call) override;
    void onCallChanged(ZAZ::UI::PhoneCall* call, bool recordChanged) override;
    void onMemberAdded(ZAZ::UI::PhoneCall* call, ZAZ::UI::PCMember* member) override;
    void onMemberChanged(ZAZ::UI::PhoneCall* call, ZAZ::UI::PCMember* member) override;
    void onMemberRemoved(ZAZ::UI::PhoneCall* call, ZAZ::UI::PCMember* member) override;
    // The client's network side closed: this manager stops being the process-wide one.
    void onClientClosed() override;
    void post(Task task) override;
};

} // namespace TKE::Conf

#pragma once
// TKE::UI::StartCallTask: starts an outgoing call (or a meeting call) from the own user to a number
// and a target subscription. Builds the call on the UI thread from the own profile and hands it to
// the call starter on the engine thread.
#include "TKE/AppHooks.h"
#include "TKE/UI/UserSessionTask.h"

#include <cstdint>
#include <string>

namespace TKE::UI {

class StartCallTask : public UserSessionTask {
public:
    StartCallTask(std::string number, uint64_t targetSubscription, bool isMeeting)
        : m_number(std::move(number)), m_target(targetSubscription), m_isMeeting(isMeeting)
    {}

    void run() override;

    // The call of number to target from the own user (an "ac:" address leaves the callee's first
    // text empty).
    static Hooks::CallStarter::Call buildCall(const UserSessionBase::Ptr& session,
                                              const UserSessionBase::OwnProfile& own, const std::string& number,
                                              uint64_t target, bool isMeeting);

    const std::string& number() const noexcept { return m_number; }
    uint64_t targetSubscription() const noexcept { return m_target; }
    bool isMeeting() const noexcept { return m_isMeeting; }

private:
    std::string m_number;
    uint64_t m_target;
    bool m_isMeeting;
};

} // namespace TKE::UI

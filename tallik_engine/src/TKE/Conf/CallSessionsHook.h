#pragma once
// TKE::Conf::CallSessionsHook: the application's call-session steps over CSMap (engine thread).
#include "TKE/AppHooks.h"

namespace TKE::Conf {

class CallSessionsHook : public Hooks::CallSessions {
public:
    void syncVoipLegs() override;
    void updateActiveCallState() override;
    bool isAnyCallActive() override;
    void hangUpAll(std::function<void()> ended) override;
};

} // namespace TKE::Conf

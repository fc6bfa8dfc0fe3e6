#pragma once
// ZAZ::UI::LoginOkTask: brings the established session state (5) to the main client, behind the
// tasks the login queued in the main resolver.
#include "ZAZ/UI/Session/ResolvTask.h"

namespace ZAZ::UI {

class LoginOkTask : public ResolvTask {
public:
    LoginOkTask();
    ~LoginOkTask() override;

    bool isReady(Resolver&) override { return true; }
    void ui_exec(NetClient& netClient, uint64_t ownerId) override;
    std::string taskName() const override { return name; }
};

} // namespace ZAZ::UI

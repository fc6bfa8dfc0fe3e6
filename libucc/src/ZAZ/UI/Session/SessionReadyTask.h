#pragma once
// ZAZ::UI::SessionReadyTask: a persona's session is ready: the main client processes it for channel
// 0, the second client takes the persona's channel.
#include "ZAZ/UI/Session/ResolvTask.h"

namespace ZAZ::UI {

class SessionReadyTask : public ResolvTask {
public:
    SessionReadyTask(uint64_t uid, int32_t channel);
    ~SessionReadyTask() override;

    bool isReady(Resolver&) override { return true; }
    void scheduleUI(NetClient& netClient, Resolver& resolver) override;
    void ui_exec(NetClient& netClient, uint64_t ownerId) override;
    void ui2_exec(NetClient& netClient, uint64_t ownerId) override;
    std::string taskName() const override { return name; }

private:
    uint64_t m_uid;
    int32_t m_channel;
};

} // namespace ZAZ::UI

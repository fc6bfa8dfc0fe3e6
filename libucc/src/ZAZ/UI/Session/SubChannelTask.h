#pragma once
// ZAZ::UI::SubChannelTask: announces a persona's sub-channel (0: released) to the main client once
// the persona's own user info is resolved.
#include "RefObj.h"
#include "ZAZ/UI/Session/ResolvTask.h"

#include <string>

namespace ZAZ::UI {

class ANetUserInfo;

class SubChannelTask : public ResolvTask {
public:
    SubChannelTask(uint64_t uid, int32_t channel, std::string token);
    ~SubChannelTask() override;

    void requestObjects(Resolver& resolver) override;
    bool isReady(Resolver& resolver) override;
    void ui_exec(NetClient& netClient, uint64_t ownerId) override;
    std::string taskName() const override;

private:
    uint64_t m_uid;
    int32_t m_channel;
    std::string m_token;
    RefObj::Ptr<ANetUserInfo> m_info;
};

} // namespace ZAZ::UI

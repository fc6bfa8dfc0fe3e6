#pragma once
// TKE::UITask::UpdateCallInfo: a copy of the session's call information, handed to the bridge's updateCallInfo.
#include "TKE/UITask/BridgeTask.h"

namespace TKE::UITask {

class UpdateCallInfo : public BridgeTask {
public:
    UpdateCallInfo(Conf::CSBridge* bridge, const Conf::CallInfo& info);

protected:
    void apply(Conf::CSBridge& bridge) override;

private:
    Conf::CallInfo m_info;
};

} // namespace TKE::UITask

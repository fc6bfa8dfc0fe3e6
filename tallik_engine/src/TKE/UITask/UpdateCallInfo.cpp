#include "TKE/UITask/UpdateCallInfo.h"

#include <utility>

namespace TKE::UITask {

UpdateCallInfo::UpdateCallInfo(Conf::CSBridge* bridge, const Conf::CallInfo& info) : BridgeTask(bridge), m_info(info) {}

void UpdateCallInfo::apply(Conf::CSBridge& bridge)
{
    bridge.updateCallInfo(std::move(m_info));
}

} // namespace TKE::UITask

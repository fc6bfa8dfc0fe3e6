#pragma once
// Tallik::CallFlow::FlowMenuGroupElement: the option editor's card of a company-directory option:
// "Group" and, when the option names a group the user owns, its picture and name. A tap opens
// the group chooser; the chosen id becomes the option's subscription id.
#include "TKD/Zaz/ZazGroupInfo.h"
#include "TKL/Ivr/IvrExtension.h"
#include "Tallik/CallFlow/FlowPanelNavigator.h"

#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowMenuGroupElement {
public:
    using OnChange = std::function<void(const TKL::Ivr::IvrExtension&)>;

    static QWidget* build(TKD::UiContext& ctx, const TKL::Ivr::IvrExtension& option,
                          const FlowPanelNavigator& navigator, OnChange onChange,
                          const std::optional<TKD::Zaz::ZazGroupInfo>& group);
    // The owned group whose id is the option's subscription id, or none.
    static std::optional<TKD::Zaz::ZazGroupInfo> _getGroupInfo(TKD::UiContext& ctx,
                                                               const TKL::Ivr::IvrExtension& option);
    // Pushes the chooser; its choice pops it and hands option with the new group to onChange.
    static void _chooseGroup(TKD::UiContext& ctx, const TKL::Ivr::IvrExtension& option,
                             const FlowPanelNavigator& navigator, OnChange onChange);
};

} // namespace Tallik::CallFlow

#pragma once
// Tallik::CallFlow::FlowMenuMeetingElement: the option editor's card of a meeting option: "Meeting
// with" and the host's picture and name; a tap opens "Select someone" and the chosen user becomes
// the host (the option's subscription id).
#include "TKL/Ivr/IvrExtension.h"
#include "Tallik/CallFlow/FlowPanelNavigator.h"

#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
}

namespace Tallik::CallFlow {

class FlowMenuMeetingElement {
public:
    using OnChange = std::function<void(const TKL::Ivr::IvrExtension&)>;

    static QWidget* build(TKD::UiContext& ctx, const TKL::Ivr::IvrExtension& option,
                          const FlowPanelNavigator& navigator, OnChange onChange,
                          const std::shared_ptr<TKD::Zaz::ZazContact>& host);
    // Shows host on a card of build that shows a host already, in place: the chip's name and
    // picture; the card, and a press on it, stay. False when the card is to be made anew (no host
    // shown, or none to show).
    static bool showHost(TKD::UiContext& ctx, QWidget* card, const std::shared_ptr<TKD::Zaz::ZazContact>& host);
    // The host's contact with its short info; null for a subscription id below 1.
    static std::shared_ptr<TKD::Zaz::ZazContact> _getMeetingContact(TKD::UiContext& ctx,
                                                                    const TKL::Ivr::IvrExtension& option);
    static void _chooseMeetingUser(TKD::UiContext& ctx, const TKL::Ivr::IvrExtension& option,
                                   const FlowPanelNavigator& navigator, OnChange onChange);
};

} // namespace Tallik::CallFlow

#pragma once
// Tallik::CallFlow::FlowMenuDirectionsElement: the option editor's address card of a directions
// option: "Address", the street and its map (the stored picture, else the live map), opening the
// "Address" page, and the "View in Maps" link beneath.
#include "TKL/Ivr/IvrExtension.h"
#include "Tallik/CallFlow/FlowPanelNavigator.h"

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowMenuDirectionsElement {
public:
    static constexpr int kMapHeight = 250;
    using OnChange = std::function<void(const TKL::Ivr::IvrExtension&)>;

    static QWidget* build(TKD::UiContext& ctx, const TKL::Ivr::IvrExtension& option,
                          const FlowPanelNavigator& navigator, OnChange onChange);
    // Pushes the address page for option; its result pops it and hands option with the new
    // directions (and their time zone) to onChange.
    static void _chooseAddress(TKD::UiContext& ctx, const TKL::Ivr::IvrExtension& option,
                               const FlowPanelNavigator& navigator, OnChange onChange);
    // The option takes picked directions and their time zone (the address and the hours pages).
    static void takeDirections(TKL::Ivr::IvrExtension& option, const TKL::Ivr::IvrDirectionsExtension& directions);
};

} // namespace Tallik::CallFlow

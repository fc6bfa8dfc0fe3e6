#pragma once
// Tallik::CallFlow::FlowMenuHoursElement: the option editor's working-hours card of a directions
// option: "Working hours" with a chevron and, below, the schedule's summary (or "Configure your
// working hours"), both in the secondary colour; the whole card opens the "Working hours" page.
#include "TKL/Ivr/IvrExtension.h"
#include "Tallik/CallFlow/FlowPanelNavigator.h"

#include <functional>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowMenuHoursElement {
public:
    using OnChange = std::function<void(const TKL::Ivr::IvrExtension&)>;

    static QWidget* build(TKD::UiContext& ctx, const TKL::Ivr::IvrExtension& option,
                          const FlowPanelNavigator& navigator, OnChange onChange);
    // The card's second line: the schedule's summary when working hours are on and set.
    static QString summary(const TKL::Ivr::IvrExtension& option);
    // Pushes the working-hours page for option; its result pops it and hands option with the new
    // directions (and their time zone) to onChange.
    static void _chooseHours(TKD::UiContext& ctx, const TKL::Ivr::IvrExtension& option,
                             const FlowPanelNavigator& navigator, OnChange onChange);
};

} // namespace Tallik::CallFlow

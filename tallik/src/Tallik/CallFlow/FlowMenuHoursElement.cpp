/*
 * Draws the working-hours card of a directions option and opens the page that edits those hours.
 * The card is a snapshot: its click handler keeps copies of the option, the navigator and the
 * callback, so the page starts from the option as it was when the card was drawn. The edited
 * directions come back through popThen, which puts them into that copy with takeDirections and
 * passes it to onChange.
 */
#include "Tallik/CallFlow/FlowMenuHoursElement.h"

#include "Tallik/CallFlow/FlowMenuChooseWorkingHours.h"
#include "Tallik/CallFlow/FlowMenuDirectionsElement.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QLabel>
#include <QLayout>
#include <QWidget>

#include <memory>
#include <stdexcept>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;
using TKL::Ivr::IvrExtension;

QString FlowMenuHoursElement::summary(const IvrExtension& option)
{
    const auto& d = option.directionsAndShedule;
    // Enabled hours with an empty schedule count as not set, so the hint shows.
    if (d.workingHoursEnabled && !d.workingSchedule.empty()) {
        // An invalid_argument from the description is swallowed and the hint shows instead; any
        // other exception passes through to the caller.
        try {
            return d.workingScheduleDescription();
        } catch (const std::invalid_argument&) {}
    }
    return "Configure your working hours";
}

QWidget* FlowMenuHoursElement::build(TKD::UiContext& ctx, const IvrExtension& option,
                                     const FlowPanelNavigator& navigator, OnChange onChange)
{
    auto* hours = FlowUi::vbox(10);
    hours->layout()->addWidget(FlowUi::chevronRow(ctx, FlowUi::text("Working hours", KitColors::grey, 16, true)));
    auto* summaryLabel = static_cast<QLabel*>(FlowUi::text(summary(option), KitColors::grey, 14));
    summaryLabel->setObjectName("flow.hours.summary");
    hours->layout()->addWidget(summaryLabel);
    // ctx is held by reference and must outlive the card; the rest is copied because build's
    // references may end with the call.
    QWidget* card =
        FlowUi::card(hours, [&ctx, option, navigator, onChange] { _chooseHours(ctx, option, navigator, onChange); });
    card->setObjectName("flow.hours.card");
    return card;
}

void FlowMenuHoursElement::_chooseHours(TKD::UiContext& ctx, const IvrExtension& option,
                                        const FlowPanelNavigator& navigator, OnChange onChange)
{
    navigator.pushView(std::make_shared<FlowMenuChooseWorkingHours>(
        ctx,
        navigator.popThen<const TKL::Ivr::IvrDirectionsExtension&>(option, &FlowMenuDirectionsElement::takeDirections,
                                                                   std::move(onChange)),
        false, option.directionsAndShedule));
}

} // namespace Tallik::CallFlow

/*
 * Builds the address card from an option's directions and carries a newly picked address back into
 * the option. There is no object state: the tap handler holds copies of the option, the navigator
 * and the callback, and passes them to _chooseAddress. The page's result then runs through
 * takeDirections before the changed option reaches onChange.
 */
#include "Tallik/CallFlow/FlowMenuDirectionsElement.h"

#include "Tallik/CallFlow/FlowMenuUtils.h"
#include "Tallik/CallFlow/FlowMenuChooseAddress.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Controls/Link.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;
using TKL::Ivr::IvrExtension;

// The time zone is held both in the directions and in the option itself. Both are set together, or
// the option would keep the zone of the previous address.
void FlowMenuDirectionsElement::takeDirections(IvrExtension& option, const TKL::Ivr::IvrDirectionsExtension& directions)
{
    option.directionsAndShedule = directions;
    option.timezone = directions.timezone;
}

void FlowMenuDirectionsElement::_chooseAddress(TKD::UiContext& ctx, const IvrExtension& option,
                                               const FlowPanelNavigator& navigator, OnChange onChange)
{
    navigator.pushView(
        std::make_shared<FlowMenuChooseAddress>(ctx,
                                                navigator.popThen<const TKL::Ivr::IvrDirectionsExtension&>(
                                                    option, &FlowMenuDirectionsElement::takeDirections,
                                                    std::move(onChange)),
                                                option));
}

// The handlers run long after this returns, so they copy what they need; ctx alone is held by
// reference and must outlive the widget.
QWidget* FlowMenuDirectionsElement::build(TKD::UiContext& ctx, const IvrExtension& option,
                                          const FlowPanelNavigator& navigator, OnChange onChange)
{
    const auto& d = option.directionsAndShedule;
    auto* box = FlowUi::vbox(10);
    auto* column = FlowUi::vbox(10);
    column->layout()->addWidget(FlowUi::chevronRow(ctx, FlowUi::text("Address", KitColors::darkText, 16, true)));
    auto* street = static_cast<QLabel*>(FlowUi::text(d.street1, KitColors::grey, 14));
    street->setObjectName("flow.directions.street");
    street->setWordWrap(true);
    column->layout()->addWidget(street);
    const int width = FlowUi::kColumnWidth - 32;
    // A stored picture wins over the live map, whatever the street says. With no picture and a
    // street of "1 Main St", the live map is drawn for that text at d.mapZoom; with neither, the
    // card ends at the street label.
    if (!d.mapUrl.isEmpty())
        column->layout()->addWidget(FlowMenuUtils::storedMapWidget(ctx, kMapHeight, d.mapUrl, width));
    else if (!d.street1.isEmpty())
        column->layout()->addWidget(FlowMenuUtils::googleMapWidget(ctx, d.street1, kMapHeight, width, d.mapZoom));
    QWidget* card =
        FlowUi::card(column, [&ctx, option, navigator, onChange] { _chooseAddress(ctx, option, navigator, onChange); });
    card->setObjectName("flow.directions.address");
    box->layout()->addWidget(card);
    // Copied out because d refers into the caller's option, which may be gone when the link is
    // clicked.
    const QString address = d.street1;
    QWidget* maps = Widgets::Link::span([&ctx, address] { FlowMenuUtils::openNativeMap(ctx, address); },
                                        Widgets::KitFont::semibold(14), QColor::fromRgba(KitColors::accent),
                                        "View in Maps");
    maps->setObjectName("flow.directions.maps");
    box->layout()->addWidget(maps);
    // Has to follow addWidget: a layout can only align a widget it already contains.
    static_cast<QVBoxLayout*>(box->layout())->setAlignment(maps, Qt::AlignRight);
    return box;
}

} // namespace Tallik::CallFlow

/*
 * Builds the applications view and closes its page; the view gets the call only from a
 * SISViewController, otherwise null, and then its share step just closes.
 */
#include "Tallik/Conf/Sis/SISAppsPage.h"

#include "Tallik/Conf/Sis/SISAppsView.h"
#include "Tallik/Conf/Sis/SISViewController.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

namespace Tallik::Conf::Sis {

QWidget* SISAppsPage::createWidget(Utils::ViewController& controller, QWidget* parent)
{
    TKD::UiContext* ctx = &controller.uiContext();
    auto* sis = dynamic_cast<SISViewController*>(&controller);
    auto* view = new SISAppsView(*ctx, sis ? sis->call() : nullptr,
                                 [ctx] { Widgets::OverlayLayer::removeTopItem(*ctx); });
    view->setParent(parent);
    return view;
}

void SISAppsPage::close(TKD::UiContext& ctx)
{
    // With no stack there is nothing to pop, and only the overlay item goes.
    if (Utils::ViewController* stack = controller()) stack->popPage(this);
    SISPage::close(ctx);
}

} // namespace Tallik::Conf::Sis

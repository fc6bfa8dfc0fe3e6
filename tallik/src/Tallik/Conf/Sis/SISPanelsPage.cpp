/*
 * Builds the monitors view and hands it two actions: one removes the top overlay item, the other
 * pushes a new applications page onto the stack that shows this one.
 */
#include "Tallik/Conf/Sis/SISPanelsPage.h"

#include "Tallik/Conf/Sis/SISAppsPage.h"
#include "Tallik/Conf/Sis/SISPanelsView.h"
#include "Tallik/Conf/Sis/SISViewController.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

namespace Tallik::Conf::Sis {

QWidget* SISPanelsPage::createWidget(Utils::ViewController& controller, QWidget* parent)
{
    TKD::UiContext* ctx = &controller.uiContext();
    auto* sis = dynamic_cast<SISViewController*>(&controller);
    Utils::ViewController* stack = &controller;
    // The push action keeps a bare pointer to the stack, so it checks this token first and leaves
    // the pointer alone once the token has expired.
    const std::weak_ptr<char> alive = controller.aliveToken();
    auto* view = new SISPanelsView(*ctx, sis ? sis->call() : nullptr,
                                   {[ctx] { Widgets::OverlayLayer::removeTopItem(*ctx); },
                                    [stack, alive] {
                                        if (!alive.expired()) stack->pushPage(std::make_shared<SISAppsPage>());
                                    }});
    view->setParent(parent);
    return view;
}

} // namespace Tallik::Conf::Sis

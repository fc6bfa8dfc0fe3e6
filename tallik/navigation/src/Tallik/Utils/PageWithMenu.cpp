/*
 * Adds a title-bar button whose click builds the page's menu afresh and shows it under that
 * button.
 */
#include "Tallik/Utils/PageWithMenu.h"

#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QAbstractButton>
#include <QPointer>

namespace Tallik::Utils {

QWidget* PageWithMenu::rightButton(QWidget* parent)
{
    if (!controller()) return nullptr;
    auto* button = Widgets::Button::roundDots(controller()->uiContext(), nullptr, parent);
    QPointer<QAbstractButton> anchor(button);
    // The handler owns neither page nor button: through the weak pointer and the QPointer, a click
    // does nothing once either is gone.
    QObject::connect(button, &QAbstractButton::clicked, button, [weak = weak_from_this(), anchor] {
        if (auto self = std::static_pointer_cast<PageWithMenu>(weak.lock()); self && anchor) self->showMenu(anchor);
    });
    return button;
}

void PageWithMenu::showMenu(QWidget* anchor)
{
    // A null menu means nothing is shown.
    if (QWidget* menu = buildMenu()) Widgets::OverlayLayer::showUnderRight(anchor, menu);
}

} // namespace Tallik::Utils

/*
 * Gives a page its round close button and the default closing; the click goes through the virtual
 * close(), so SISAppsPage can pop itself before the frame is removed.
 */
#include "Tallik/Conf/Sis/SISPage.h"

#include "Tallik/Conf/Sis/SISViewController.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QAbstractButton>

namespace Tallik::Conf::Sis {

SISViewController* SISPage::sisController() const
{
    return dynamic_cast<SISViewController*>(controller());
}

QWidget* SISPage::rightButton(QWidget* parent)
{
    SISViewController* c = sisController();
    if (!c) return nullptr;
    TKD::UiContext* ctx = &c->uiContext();
    // The button's action holds the page weakly, so a click after the page has gone finds lock()
    // null and does nothing.
    std::weak_ptr<ViewPage> self = weak_from_this();
    QAbstractButton* x = Widgets::Button::roundClose(
        *ctx,
        [ctx, self] {
            if (auto page = std::dynamic_pointer_cast<SISPage>(self.lock())) page->close(*ctx);
        },
        parent);
    return x;
}

void SISPage::close(TKD::UiContext& ctx)
{
    Widgets::OverlayLayer::removeTopItem(ctx);
}

} // namespace Tallik::Conf::Sis

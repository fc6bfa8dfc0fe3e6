/*
 * Closes a numbers dialog by removing its overlay item by id; an id of 0 or below makes closing do
 * nothing.
 */
#include "Tallik/Numbers/PNMViewController.h"

#include "Tallik/Widgets/Overlay/OverlayLayer.h"

namespace Tallik::Numbers {

PNMViewController::PNMViewController(TKD::UiContext& ctx, int64_t dialogId, std::shared_ptr<Utils::ViewPage> homePage)
    : ViewController(ctx, std::move(homePage)), m_dialogId(dialogId)
{}

void PNMViewController::closeDialog()
{
    if (m_dialogId > 0) Widgets::OverlayLayer::removeItem(uiContext(), m_dialogId);
}

} // namespace Tallik::Numbers

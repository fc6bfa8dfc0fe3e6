/*
 * Refreshes the anchor's rectangle in the overlay root on every alignment and hands it to the
 * subclass's alignRelated.
 */
#include "Tallik/Widgets/Overlay/RelatedOverlayItem.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"

#include <exception>

namespace Tallik::Widgets {

RelatedOverlayItem::RelatedOverlayItem(int64_t id, OverlayAnchor anchor, QWidget* widget, Flags flags,
                                       std::function<void()> onDispose)
    : OverlayItem(id, widget, flags, std::move(onDispose)), m_relatedTo(std::move(anchor))
{}

void RelatedOverlayItem::align(TKD::UiContext& ctx)
{
    try {
        if (const auto r = m_relatedTo.rectIn(OverlayRoot::root(ctx))) {
            m_anchor = *r;
            m_found = true;
        }
    } catch (const std::exception& e) {
        ctx.log.error(QString("Fail align related overlay item: ") + e.what() + " ");
    }
    // m_found never goes back to false, so a failed or throwing lookup reuses the last m_anchor;
    // the panic is for an item whose anchor was never found.
    if (!m_found) {
        ctx.log.panic("Fail get relatedTo render box for RelatedOverlayItem");
        return;
    }
    alignRelated(m_anchor);
}

} // namespace Tallik::Widgets

#include "Tallik/Widgets/Overlay/RelatedOverlayItem.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"

#include <exception>

namespace Tallik::Widgets {

RelatedOverlayItem::RelatedOverlayItem(int64_t id, OverlayAnchor anchor, QWidget* widget, Placement placement,
                                       Flags flags, std::function<void()> onDispose, double shiftX, double shiftY)
    : OverlayItem(id, widget, flags, std::move(onDispose)),
      m_relatedTo(std::move(anchor)),
      m_placement(placement),
      m_shiftX(shiftX),
      m_shiftY(shiftY)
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
    if (!m_found) {
        ctx.log.panic("Fail get relatedTo render box for RelatedOverlayItem");
        return;
    }
    alignRelated(m_anchor);
}

void RelatedOverlayItem::alignRelated(QRect a)
{
    const QSize s = measured.isValid() ? measured : QSize(0, 0);
    const int W = windowSize.width(), H = windowSize.height();
    double left = 0, top = 0;
    switch (m_placement) {
    case Placement::underLeft:
        left = a.x() + m_shiftX;
        top = a.y() + a.height() + m_shiftY;
        fixupLeftTop(left, top, windowSize, s);
        place = {left, top, std::nullopt, std::nullopt, std::nullopt};
        break;
    case Placement::underRight:
        left = a.x() + a.width() - s.width() + m_shiftX;
        top = a.y() + a.height() + m_shiftY;
        fixupLeftTop(left, top, windowSize, s);
        place = {left, top, std::nullopt, std::nullopt, std::nullopt};
        break;
    case Placement::underCenter:
        left = a.x() + (a.width() - s.width()) / 2.0;
        top = a.y() + a.height() + 10;
        fixupLeftTop(left, top, windowSize, s);
        place = {left, top, std::nullopt, std::nullopt, std::nullopt};
        break;
    case Placement::underSameWidthLTR:
    case Placement::underSameWidthLTW:
        top = a.y() + a.height() + m_shiftY;
        if (top + s.height() > H) top = H - (s.height() + 10);
        if (m_placement == Placement::underSameWidthLTR)
            place = {double(a.x()), top, double(W - (a.x() + a.width())), std::nullopt, std::nullopt};
        else
            place = {double(a.x()), top, std::nullopt, std::nullopt, double(a.width())};
        break;
    case Placement::custom: break;
    }
}

} // namespace Tallik::Widgets

/*
 * Hands out the stored path unchanged; the size matters just for the fallback ellipse.
 */
#include "Tallik/VisualIvr/PathClipperView.h"

namespace Tallik::VisualIvr {

QPainterPath PathClipperView::getClip(const QSizeF& size) const
{
    if (m_path) return *m_path;
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(QPointF(0, 0), size));
    ellipse.closeSubpath();
    return ellipse;
}

} // namespace Tallik::VisualIvr

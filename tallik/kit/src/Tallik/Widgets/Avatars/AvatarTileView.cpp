/*
 * Runs a stored painter over the whole widget at each paint event, through AvatarPaint::clipped
 * for the container's cuts.
 */
#include "Tallik/Widgets/Avatars/AvatarTileView.h"

#include "Tallik/Widgets/Avatars/AvatarPaint.h"

#include <QPainter>

#include <cmath>

namespace Tallik::Widgets {

AvatarTileView::AvatarTileView(QSizeF size, Painter painter, QWidget* parent)
    : QWidget(parent), m_painter(std::move(painter))
{
    setFixedSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
    setAttribute(Qt::WA_TranslucentBackground);
}

void AvatarTileView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The painter gets the widget's whole-pixel size, not the size asked: the constructor rounds
    // 40.5 up to 41.
    const QRectF area(rect());
    AvatarPaint::clipped(p, area, clips(), [&](QPainter& q) { m_painter(q, area); });
}

} // namespace Tallik::Widgets

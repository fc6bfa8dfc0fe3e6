/*
 * Lays member tiles out at their own sizes, without scaling them, then cuts rounded corners into
 * them. The constructor takes the tiles as children, centres each row in the box and passes the
 * outline to clip, which hands it to a tile that paints its own cuts or else narrows the tile's
 * mask. A tile has to be moved before it is cut, because clip works from its position at that
 * moment.
 */
#include "Tallik/Widgets/Avatars/AvatarGrid.h"

#include "Tallik/Widgets/Avatars/AvatarClipTarget.h"
#include "Tallik/Widgets/Avatars/AvatarPaint.h"

#include <QRegion>

#include <algorithm>
#include <cmath>

namespace Tallik::Widgets {

void AvatarGrid::clip(QWidget* child, const QPainterPath& shape)
{
    const QPainterPath own = shape.translated(-child->pos());
    if (auto* target = dynamic_cast<AvatarClipTarget*>(child)) {
        target->addClip(own);
        child->update();
        return;
    }
    QRegion region(own.toFillPolygon().toPolygon());
    // A mask already set is intersected, so several cuts add up; without one the region stands
    // alone.
    if (!child->mask().isEmpty()) region &= child->mask();
    child->setMask(region);
}

AvatarGrid::AvatarGrid(std::vector<QWidget*> children, double r, AvatarBorderType border, double height, double width,
                       QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    const double inset = border == AvatarBorderType::dual ? 1.5 : 0.0;
    setFixedSize(int(std::ceil(width + 2 * inset)), int(std::ceil(height + 2 * inset)));
    const QRectF box(inset, inset, width, height);
    const size_t n = std::min<size_t>(children.size(), 4);
    for (size_t i = 0; i < children.size(); ++i) {
        children[i]->setParent(this);
        // Tiles beyond the fourth stay children of the grid; the explicit hide keeps them from
        // appearing when the grid is shown.
        if (i >= n) children[i]->hide();
    }
    if (n < 2) return;
    auto sz = [&](size_t i) { return QSizeF(children[i]->size()); };
    // Two 24 px tiles make a row of 24 + 1 + 24 = 49, which starts at the left edge of a 49 px
    // box.
    const double rowW = sz(0).width() + 1 + sz(1).width();
    const double rowH = std::max(sz(0).height(), sz(1).height());
    auto placeRow = [&](size_t a, size_t b, QPointF at) {
        children[a]->move(QPointF(at.x(), at.y()).toPoint());
        children[b]->move(QPointF(at.x() + sz(a).width() + 1, at.y()).toPoint());
    };
    double top = box.top();
    if (n == 2) top = box.top() + (box.height() - rowH) / 2;
    const QPointF rowAt(box.left() + (box.width() - rowW) / 2, top);
    placeRow(0, 1, rowAt);
    const QRectF rowRect(rowAt, QSizeF(rowW, rowH));
    if (r != 0 && n <= 3) {
        const QPainterPath row = AvatarPaint::rounded(rowRect, r);
        clip(children[0], row);
        clip(children[1], row);
    }
    if (n == 3) {
        const QPointF at(box.left() + (box.width() - sz(2).width()) / 2, rowRect.bottom() + 1);
        children[2]->move(at.toPoint());
        // Rounds the bottom corners alone, as the top edge faces the row above.
        if (r > 0) clip(children[2], AvatarPaint::rounded(QRectF(at, sz(2)), r, false, true));
    }
    if (n == 4) {
        const double row2W = sz(2).width() + 1 + sz(3).width();
        placeRow(2, 3, QPointF(box.left() + (box.width() - row2W) / 2, rowRect.bottom() + 1));
        if (r != 0) {
            const QPainterPath all = AvatarPaint::rounded(box, r);
            for (size_t i = 0; i < 4; ++i) clip(children[i], all);
        }
    }
}

} // namespace Tallik::Widgets

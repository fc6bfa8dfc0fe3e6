/*
 * Arranges items in wrapping rows with one routine, arrange, which both the height query and
 * setGeometry run, so the measured height matches the placement. Items sit in m_items in display
 * order and belong to the layout until takeAt hands them out; the destructor drains the list the
 * same way. The minimum size covers the largest single item, since a row can hold just one.
 */
#include "Tallik/Widgets/Layout/FlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace Tallik::Widgets {

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent), m_gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.push_back(item);
}

void FlowLayout::insertWidget(int index, QWidget* w)
{
    // Makes w a child of the layout's parent widget and takes it out of a layout it was in before.
    addChildWidget(w);
    const auto at = index >= 0 && index < count() ? m_items.begin() + index : m_items.end();
    m_items.insert(at, new QWidgetItem(w));
    invalidate();
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? m_items[size_t(index)] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = m_items[size_t(index)];
    m_items.erase(m_items.begin() + index);
    return item;
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x(), y = area.y(), rowHeight = 0;
    for (QLayoutItem* item : m_items) {
        // Hidden widgets take neither room nor a gap.
        if (item->widget() && item->widget()->isHidden()) continue;
        const QSize size = item->sizeHint();
        // A row holds at least one item; the next one wraps when it would pass the right edge.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            x = area.x();
            // With width 100 and gap 10, two items 45 wide end exactly at 100 and share a row; a
            // third wraps.
            y += rowHeight + m_gap;
            rowHeight = 0;
        }
        if (place) item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + m_gap;
        rowHeight = std::max(rowHeight, size.height());
    }
    const QMargins m = contentsMargins();
    return y + rowHeight - rect.y() + m.bottom();
}

} // namespace Tallik::Widgets

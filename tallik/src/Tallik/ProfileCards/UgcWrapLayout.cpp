/*
 * Flows items in rows at their size hints. heightForWidth and setGeometry both go through place,
 * so for the same width the height reported and the positions set agree. The layout owns its items
 * until takeAt hands one to the caller.
 */
#include "Tallik/ProfileCards/UgcWrapLayout.h"

#include <QWidget>

#include <algorithm>

namespace Tallik::ProfileCards {

UgcWrapLayout::UgcWrapLayout(QWidget* parent, int spacing, int lineSpacing)
    : QLayout(parent), m_spacing(spacing), m_lineSpacing(lineSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

UgcWrapLayout::~UgcWrapLayout()
{
    // Deletes the layout items only; the widgets in them belong to their parent widget.
    for (QLayoutItem* item : m_items) delete item;
}

std::vector<QPoint> UgcWrapLayout::place(const std::vector<QSize>& sizes, int width, int spacing, int lineSpacing,
                                         int* height)
{
    std::vector<QPoint> out;
    int x = 0, y = 0, line = 0;
    for (const QSize& s : sizes) {
        // x already includes the gap after the last item. With width 100, spacing 10, line spacing
        // 5 and three 40x20 items, the second sits at x = 50 and ends at 90; the third would end
        // at 140, so it goes to (0, 25), and the height is 45. The test x > 0 keeps an item wider
        // than the line from leaving an empty row above it.
        if (x > 0 && x + s.width() > width) {
            x = 0;
            y += line + lineSpacing;
            line = 0;
        }
        out.emplace_back(x, y);
        x += s.width() + spacing;
        line = std::max(line, s.height());
    }
    if (height) *height = sizes.empty() ? 0 : y + line;
    return out;
}

void UgcWrapLayout::addItem(QLayoutItem* item)
{
    m_items.push_back(item);
}

QLayoutItem* UgcWrapLayout::itemAt(int index) const
{
    // Qt walks a layout until it gets null, so an index past the end is a normal question here.
    return index >= 0 && index < count() ? m_items[static_cast<size_t>(index)] : nullptr;
}

QLayoutItem* UgcWrapLayout::takeAt(int index)
{
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = m_items[static_cast<size_t>(index)];
    m_items.erase(m_items.begin() + index);
    return item;
}

std::vector<QSize> UgcWrapLayout::sizes() const
{
    std::vector<QSize> out;
    for (QLayoutItem* item : m_items) out.push_back(item->sizeHint());
    return out;
}

int UgcWrapLayout::heightForWidth(int width) const
{
    int h = 0;
    place(sizes(), width, m_spacing, m_lineSpacing, &h);
    return h;
}

QSize UgcWrapLayout::minimumSize() const
{
    QSize s;
    // Joins the widest and the tallest minimum, which leaves room for one item per line.
    for (QLayoutItem* item : m_items) s = s.expandedTo(item->minimumSize());
    return s;
}

QSize UgcWrapLayout::sizeHint() const
{
    return minimumSize();
}

void UgcWrapLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const auto all = sizes();
    const auto points = place(all, rect.width(), m_spacing, m_lineSpacing);
    for (size_t i = 0; i < m_items.size(); ++i) m_items[i]->setGeometry(QRect(rect.topLeft() + points[i], all[i]));
}

} // namespace Tallik::ProfileCards

/*
 * Shows GIF cells as equal squares in rows and acts as the host of their elements. A change of the
 * cells or of the widget's size runs relayoutCells(), which sizes and places each cell and fixes
 * the widget's height for the scroll area around it. Painting, clicks and visibility checks take
 * their rectangles from cellRect(), so they agree with that layout. Host calls may name an element
 * deep in a cell; rootOf() and indexOf() lead back to the cell.
 */
#include "Tallik/Chat/GifPickerGrid.h"

#include "Tallik/Chat/Messages/GiphyWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace Tallik::Chat {

using Messages::GiphyWidget;

GifPickerGrid::GifPickerGrid(TKD::UiContext& ctx, std::function<QRect()> visible,
                             std::function<void(const TKL::Giphy::GiphyRecord&)> chosen, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_visible(std::move(visible)), m_chosen(std::move(chosen))
{
    setCursor(Qt::PointingHandCursor);
}

GifPickerGrid::~GifPickerGrid() = default;

void GifPickerGrid::clear()
{
    m_cells.clear();
    relayoutCells();
}

void GifPickerGrid::append(const std::vector<TKL::Giphy::GiphyRecord>& records)
{
    for (const auto& r : records) {
        auto cell = std::make_unique<GiphyWidget>(m_ctx, r);
        cell->setHost(this);
        m_cells.push_back(std::move(cell));
    }
    relayoutCells();
}

int GifPickerGrid::columns() const
{
    // n columns need n cells and n - 1 gaps, so one gap is added to the width before dividing. If
    // the gap were 8 and the least cell 100, width 316 would give 324 / 108 = 3.
    return std::max(1, (width() + kGap) / (kMinCell + kGap));
}

QRectF GifPickerGrid::cellRect(size_t i) const
{
    const int cols = columns();
    const double side = std::max(1.0, double(width() - (cols - 1) * kGap) / cols);
    const int row = int(i) / cols, col = int(i) % cols;
    return {col * (side + kGap), row * (side + kGap), side, side};
}

void GifPickerGrid::relayoutCells()
{
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const QRectF r = cellRect(i);
        m_cells[i]->setBox(r.size());
        m_cells[i]->layout(r.width());
        m_cells[i]->setPos(r.topLeft());
    }
    const int rows = (int(m_cells.size()) + columns() - 1) / columns();
    // Measured at the first cell of the last row: 7 cells in 3 columns make (7 + 2) / 3 = 3 rows,
    // and index 6 starts the last.
    const int h = m_cells.empty() ? 0 : int(std::ceil(cellRect(size_t(rows - 1) * columns()).bottom()));
    setMinimumHeight(h);
    setMaximumHeight(std::max(h, 1));
    update();
}

const Elements::Element* GifPickerGrid::rootOf(const Elements::Element& e) const
{
    const Elements::Element* r = &e;
    while (r->parent()) r = r->parent();
    return r;
}

int GifPickerGrid::indexOf(const Elements::Element& root) const
{
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].get() == &root) return int(i);
    // Also the answer for a cell that calls its host during setHost(), before append() has stored
    // it; callers then skip the repaint or report it as not visible.
    return -1;
}

void GifPickerGrid::requestRepaint(const Elements::Element& element)
{
    const int i = indexOf(*rootOf(element));
    if (i >= 0) update(cellRect(size_t(i)).toAlignedRect());
}

QRectF GifPickerGrid::globalRect(const Elements::Element& element) const
{
    const QPointF p = element.rootPos() + rootOf(element)->pos();
    return {QPointF(mapToGlobal(p.toPoint())), element.size()};
}

bool GifPickerGrid::isInCacheArea(const Elements::Element& element) const
{
    const int i = indexOf(*rootOf(element));
    if (i < 0 || !isVisible()) return false;
    const QRect shown = m_visible ? m_visible() : rect();
    // The margin extends only up and down, the way the grid scrolls, so cells just outside the
    // view count too.
    return shown.adjusted(0, -kCacheArea, 0, kCacheArea).intersects(cellRect(size_t(i)).toAlignedRect());
}

bool GifPickerGrid::isOnScreen(const Elements::Element& element) const
{
    const int i = indexOf(*rootOf(element));
    if (i < 0 || !isShownInWindow(*this)) return false;
    const QRect shown = m_visible ? m_visible() : rect();
    return shown.intersects(cellRect(size_t(i)).toAlignedRect());
}

void GifPickerGrid::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRect dirty = event->rect();
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const QRectF r = cellRect(i);
        if (!dirty.intersects(r.toAlignedRect())) continue;
        p.save();
        p.translate(r.topLeft());
        m_cells[i]->paint(p);
        p.restore();
    }
}

void GifPickerGrid::resizeEvent(QResizeEvent*)
{
    relayoutCells();
}

void GifPickerGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (cellRect(i).contains(event->position()) && m_cells[i]->gif()) {
            // Copied, and the loop is left after the call, because the callback may empty the
            // grid.
            const auto record = *m_cells[i]->gif();
            if (m_chosen) m_chosen(record);
            return;
        }
}

} // namespace Tallik::Chat

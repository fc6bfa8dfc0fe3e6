/*
 * Splits its width between a side pane and a main pane and turns mouse drags on a handle into a
 * new side width. layoutPanes is the one place that sets geometry: the constructor, each resize
 * and each drag step that changes the size go through it. It derives m_size, the width in use,
 * from the wanted width in the state held by reference; painting and the next drag start from
 * m_size.
 */
#include "Tallik/Widgets/Layout/HorizontalSplitter.h"

#include "Tallik/Widgets/Theme/KitColors.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tallik::Widgets {

HorizontalSplitter::HorizontalSplitter(QWidget* first, QWidget* second, SplitterState& state, bool reverse,
                                       QWidget* parent)
    : QWidget(parent), m_first(first), m_second(second), m_state(state), m_reverse(reverse), m_handle(new QWidget(this))
{
    m_first->setParent(this);
    m_second->setParent(this);
    m_handle->setObjectName("splitterHandle");
    m_handle->setCursor(Qt::SizeHorCursor);
    m_handle->installEventFilter(this);
    layoutPanes();
}

double HorizontalSplitter::sideSize(const SplitterState& state, double available)
{
    double size = state.firstSize;
    // Wanted 300, available 500, second minimum 250: the side pane gets 250. With 200 available
    // the result would be -50, which is held at 0.
    if (available - size < state.minSecondSize) size = available - state.minSecondSize;
    return std::max(0.0, size);
}

QRect HorizontalSplitter::sideBox() const
{
    return m_reverse ? QRect(width() - m_size, 0, m_size, height()) : QRect(0, 0, m_size, height());
}

void HorizontalSplitter::layoutPanes()
{
    // A pane its screen took out (the splitter waits for its deletion) is no longer placed.
    if (!m_first || !m_second || m_first->parentWidget() != this || m_second->parentWidget() != this) return;
    const int w = width();
    const int h = height();
    m_size = int(std::lround(sideSize(m_state, w)));
    const QRect side = sideBox();
    // The border line takes one pixel of the side box on the main pane's side.
    const int inner = std::max(0, m_size - 1);
    // For width 800 and m_size 200, reversed: main pane 0 to 599, border at 600, side pane from
    // 601.
    if (m_reverse) {
        sidePane()->setGeometry(side.left() + (m_size - inner), 0, inner, h);
        mainPane()->setGeometry(0, 0, std::max(0, w - m_size), h);
        // Centred on the border pixel at w - m_size, with five pixels to each side.
        m_handle->setGeometry(w - m_size - 5, 0, kHandleWidth, h);
    } else {
        sidePane()->setGeometry(0, 0, inner, h);
        mainPane()->setGeometry(m_size, 0, std::max(0, w - m_size), h);
        m_handle->setGeometry(m_size - 6, 0, kHandleWidth, h);
    }
    // The panes overlap the handle, so it must be on top to get the mouse.
    m_handle->raise();
    update();
}

void HorizontalSplitter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPanes();
}

void HorizontalSplitter::paintEvent(QPaintEvent*)
{
    if (m_size <= 0) return;
    QPainter p(this);
    const QRect side = sideBox();
    const int x = m_reverse ? side.left() : side.right();
    p.fillRect(QRect(x, 0, 1, height()), QColor::fromRgba(KitColors::lineGrey));
}

bool HorizontalSplitter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_handle) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // Any button puts the pointer down; a second button while dragging changes nothing.
        auto* e = static_cast<QMouseEvent*>(event);
        if (m_dragging) return true;
        m_dragging = true;
        // Global, because the handle itself moves during the drag and would shift local positions.
        m_startX = e->globalPosition().x();
        // Starts from the width on screen, which may be less than the wanted firstSize.
        m_startSize = m_size;
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_dragging) return false;
        const double moved = static_cast<QMouseEvent*>(event)->globalPosition().x() - m_startX;
        const double size =
            std::clamp(m_startSize + (m_reverse ? -moved : moved), m_state.minFirstSize, m_state.maxFirstSize);
        if (size != m_state.firstSize) {
            m_state.firstSize = size;
            layoutPanes();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // The pointer is up once its last button is released.
        if (static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton) return true;
        m_state.save();
        m_dragging = false;
        return true;
    }
    default: return false;
    }
}

} // namespace Tallik::Widgets

/*
 * Puts the items in a QScrollArea without visible scroll bars and moves it through the
 * RowScrollController. Buttons and wheel notches animate to a computed target, while drags and
 * sideways swipes jump at once. An event filter on the viewport, the content and the items feeds
 * wheel() and drag(). The scroll bar's signals lead back to fixScrollPos(), which shows or hides
 * the buttons, and to the stored offset when there is a storage key.
 */
#include "Tallik/Widgets/Lists/HorizontalScrollBox.h"

#include "Tallik/Widgets/Lists/RowScrollController.h"
#include "Tallik/Widgets/Controls/ScrollButton.h"
#include "Tallik/Widgets/Lists/ScrollOffsets.h"
#include "TKD/UiContext.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace Tallik::Widgets {

namespace {

// Remainder that is not negative for a positive b, also when a is: -30 and 100 give 70. b must not
// be zero; buttonTarget() checks the item width first.
double flooredMod(double a, double b)
{
    return a - b * std::floor(a / b);
}

} // namespace

HorizontalScrollBox::HorizontalScrollBox(TKD::UiContext& ctx, RowScrollController& controller, Config config,
                                         QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_controller(controller), m_config(std::move(config))
{
    setFixedHeight(int(std::ceil(m_config.height)));
    m_area = new QScrollArea(this);
    m_area->setObjectName("list");
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setWidgetResizable(true);
    m_area->viewport()->setObjectName("listViewport");
    m_area->setStyleSheet("QScrollArea, #listViewport, #listContent { background: transparent; }");

    auto* content = new QWidget;
    content->setObjectName("listContent");
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Keeps the content at least as wide as its items, so the resizable area scrolls them instead
    // of squeezing them.
    row->setSizeConstraint(QLayout::SetMinimumSize);
    // A singleRow counts as one item even when itemCount is 0.
    const int count = std::max(m_config.itemCount, m_config.singleRow ? 1 : 0);
    for (int i = 0; i < count; ++i) {
        // A single row can stand in one place only: it is the first item.
        QWidget* item = m_config.itemBuilder ? m_config.itemBuilder(i) : (i == 0 ? m_config.singleRow : nullptr);
        if (item) row->addWidget(item);
    }
    // Takes up spare width, so a few items stay together at the left.
    row->addStretch(1);
    m_area->setWidget(content);
    m_area->viewport()->installEventFilter(this);
    content->installEventFilter(this);
    // Mouse events go to the innermost widget first, so each descendant needs the filter for a
    // drag to start on it. Widgets added to an item later are not covered.
    for (QWidget* w : content->findChildren<QWidget*>()) w->installEventFilter(this);

    m_left = new ScrollButton(
        ctx, kButtonSize, true, [this] { scrollBy(Side::left); }, this);
    m_left->setObjectName("scrollLeft");
    m_left->hide();
    m_right = new ScrollButton(
        ctx, kButtonSize, false, [this] { scrollBy(Side::right); }, this);
    m_right->setObjectName("scrollRight");
    m_right->hide();

    m_controller.attach(m_area);
    QScrollBar* bar = m_area->horizontalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this] { fixScrollPos(); });
    // The bar clamps values to its range, so an old offset can take hold only once layout has
    // given the content its width. The offset under the storage key is set last and so wins over
    // the controller's kept one.
    connect(bar, &QScrollBar::rangeChanged, this, [this] {
        if (m_controller.area() == m_area) m_controller.restoreKept();
        if (!m_config.storageKey.isEmpty())
            if (const auto saved = m_ctx.single<ScrollOffsets>().find(m_config.storageKey))
                m_area->horizontalScrollBar()->setValue(int(std::lround(*saved)));
        fixScrollPos();
    });
    if (!m_config.storageKey.isEmpty())
        connect(bar, &QScrollBar::valueChanged, this,
                [this](int v) { m_ctx.single<ScrollOffsets>().store(m_config.storageKey, v); });
}

HorizontalScrollBox::~HorizontalScrollBox()
{
    // The list goes after this object's members: it must not call back into them.
    m_area->horizontalScrollBar()->disconnect(this);
    // The controller outlives the box and may already serve another list, which must stay
    // attached.
    if (m_controller.area() == m_area) m_controller.attach(nullptr);
}

double HorizontalScrollBox::buttonTarget(Side side, double offset, double viewport, double itemWidth, double maxExtent)
{
    const bool snap = viewport > 1.5 * itemWidth && itemWidth > 0;
    if (side == Side::left) {
        const double target = offset - viewport;
        if (target < 0) return 0;
        if (!snap) return target;
        const double t = target + 1.25 * itemWidth;
        return t - flooredMod(t, itemWidth);
    }
    const double target = offset + viewport;
    if (target > maxExtent) return maxExtent;
    if (!snap) return target;
    const double t = target - 0.25 * itemWidth;
    return t - flooredMod(t, itemWidth);
}

double HorizontalScrollBox::wheelTarget(double start, double dy, double itemWidth, double maxExtent)
{
    // One notch is an item's width plus 20: with items of 100, a dy of -40 goes from 300 to 420
    // and a dy of 40 to 180. The inner max keeps the clamp's upper bound from falling below its
    // lower one.
    return std::clamp(start - (dy / kNotchPixels) * (itemWidth + 20), 0.0, std::max(0.0, maxExtent));
}

QEasingCurve HorizontalScrollBox::ease()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    return curve;
}

void HorizontalScrollBox::scrollBy(Side side)
{
    const double target =
        buttonTarget(side, m_controller.offset(), m_viewport, m_config.itemWidth, m_controller.maxScrollExtent());
    m_controller.animateTo(target, kAnimationMs, ease());
}

void HorizontalScrollBox::wheel(double dy, uint64_t timestamp)
{
    // Notches less than 250 ms apart add to the previous target, not to the offset the running
    // animation has reached: two quick ones from 0 with items of 100 end at 240. The subtraction
    // is unsigned, so a timestamp that runs backwards starts a new chain.
    if (!m_lastWheel || timestamp - *m_lastWheel >= kWheelChainMs) m_target = m_controller.offset();
    m_lastWheel = timestamp;
    m_target = wheelTarget(m_target, dy, m_config.itemWidth, m_controller.maxScrollExtent());
    m_controller.animateTo(m_target, kAnimationMs, ease());
}

bool HorizontalScrollBox::canScrollLeft() const
{
    return m_controller.offset() > 0;
}

bool HorizontalScrollBox::canScrollRight() const
{
    return m_controller.offset() < m_controller.maxScrollExtent();
}

void HorizontalScrollBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_viewport = width();
    const int pad = int(std::lround(m_config.padding));
    m_area->setGeometry(pad, 0, std::max(0, width() - 2 * pad), height());
    // Unconditional, unlike in fixScrollPos(), because the right button's place depends on the
    // width.
    refreshButtons();
}

void HorizontalScrollBox::refreshButtons()
{
    ++m_refreshes;
    // Remembered so that fixScrollPos() can compare on each scroll step and mostly do nothing.
    m_showLeft = canScrollLeft();
    m_showRight = canScrollRight();
    const int top = int(std::lround(m_config.height / 2 - kButtonSize / 2.0));
    m_left->move(0, top);
    m_right->move(width() - kButtonSize, top);
    m_left->setVisible(m_showLeft);
    m_right->setVisible(m_showRight);
    // The buttons overlap the list and must stay above it to be seen and pressed.
    m_left->raise();
    m_right->raise();
}

void HorizontalScrollBox::fixScrollPos()
{
    if (canScrollLeft() != m_showLeft || canScrollRight() != m_showRight) refreshButtons();
}

// Returns true when the event belongs to the drag and must not reach the widget. A press passes
// through, so an item can still be tapped as long as the pointer stays within the slop.
bool HorizontalScrollBox::drag(QWidget* target, QEvent* event)
{
    // The release sent below comes back through this same filter; handled here, it would end the
    // drag just begun and never reach the item.
    if (m_cancelling) return false;
    auto* e = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (e->button() != Qt::LeftButton) return false;
        m_dragOrigin = e->globalPosition();
        m_dragStartOffset = m_controller.offset();
        m_pressed = target;
        m_dragging = false;
        return false;
    case QEvent::MouseMove: {
        if (!(e->buttons() & Qt::LeftButton) || !m_pressed) return false;
        const double dx = e->globalPosition().x() - m_dragOrigin.x();
        if (!m_dragging) {
            if (std::abs(dx) < kDragSlop) return false;
            m_dragging = true;
            m_controller.jumpTo(m_controller.offset()); // stops a running move
            // The item has seen the press, so it gets its release before the grab takes the mouse
            // away from it.
            if (m_pressed != m_area->viewport()) {
                const QPointF away(-1e6, -1e6);
                QMouseEvent cancel(QEvent::MouseButtonRelease, away, m_pressed->mapToGlobal(away), Qt::LeftButton,
                                   Qt::NoButton, e->modifiers());
                m_cancelling = true;
                QCoreApplication::sendEvent(m_pressed, &cancel);
                m_cancelling = false;
            }
            // From here the moves and the release go to the viewport, which carries the filter
            // too, even when the pointer leaves the box.
            m_area->viewport()->grabMouse();
        }
        // Measured from the press, not from the last move, so rounding does not add up: from
        // offset 100, a pointer 30 to the left gives 130.
        m_controller.jumpTo(std::clamp(m_dragStartOffset - dx, 0.0, double(m_controller.maxScrollExtent())));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (e->button() != Qt::LeftButton) return false;
        const bool wasDragging = m_dragging;
        m_pressed = nullptr;
        if (wasDragging) {
            m_dragging = false;
            m_area->viewport()->releaseMouse();
        }
        // Only a drag's release is swallowed; that of a plain press goes on and completes the tap.
        return wasDragging;
    }
    default: return false;
    }
}

bool HorizontalScrollBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area->viewport() && event->type() == QEvent::Wheel) {
        auto* w = static_cast<QWheelEvent*>(event);
        // Qt's positive angle turns away from the user (upwards); the list's delta is downwards.
        const double dy = -w->angleDelta().y() / 120.0 * kNotchPixels;
        // One notch away from the user is an angle of 120, which makes dy -40.
        if (dy != 0) wheel(dy, w->timestamp());
        // A trackpad's sideways swipe drags the list with the fingers.
        const double dx = w->pixelDelta().x() ? w->pixelDelta().x() : w->angleDelta().x() / 120.0 * kNotchPixels;
        // Follows the fingers without animation, and only when the event has no vertical part, so
        // one event never moves the list twice.
        if (dx != 0 && dy == 0)
            m_controller.jumpTo(std::clamp(m_controller.offset() - dx, 0.0, double(m_controller.maxScrollExtent())));
        // Consumed even when nothing moved, so the scroll area does not apply its own wheel
        // scrolling on top.
        return true;
    }
    if (auto* w = qobject_cast<QWidget*>(watched);
        w && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
              event->type() == QEvent::MouseButtonRelease)) {
        if (drag(w, event)) return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Tallik::Widgets

/*
 * Shows a model's messages as a scrolling list whose offset grows from the newest end at the
 * bottom toward older ones. Changes of position, size or content request a layout, which normally
 * runs later through the scheduler and rebuilds m_rows; painting, hit testing and the element
 * queries all read those rows. Wheel and touchpad input drive the scroll position, and the ticker
 * gives it frames while it animates. Pointer events go to one row's drawing at a time, held in
 * m_pointerRoot, and m_laidOut remembers the width each drawing was laid out at.
 */
#include "Tallik/Chat/History/HistoryView.h"

#include "Tallik/Chat/History/ChatScrollBehavior.h"
#include "Tallik/Chat/History/ChatScrollbar.h"
#include "Tallik/Chat/History/HistoryFrameTicker.h"
#include "Tallik/Chat/HistoryCore/MsgHistoryModel.h"
#include "TKD/UiContext.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace Tallik::Chat::History {

namespace {

// Rows hold only root elements, so a nested element has to be traced up to its root before its row
// can be found.
const Elements::Element& rootOf(const Elements::Element& element)
{
    const Elements::Element* e = &element;
    while (e->parent()) e = e->parent();
    return *e;
}

} // namespace

HistoryView::HistoryView(TKD::UiContext& ctx, RowBuilder rows, QWidget* parent)
    : QAbstractScrollArea(parent), m_ctx(ctx), m_rowBuilder(std::move(rows))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, Qt sends moves only while a button is down, and rows would get no hover.
    viewport()->setMouseTracking(true);
    m_ticker = new HistoryFrameTicker([this](double now) { onFrame(now); }, this);
}

HistoryView::~HistoryView()
{
    // The ticker is a child object, deleted only after this class's members are gone, so its
    // callback must be silenced first. The scrollbar was built on the position and therefore goes
    // before it.
    m_ticker->stop();
    delete m_scrollbar;
    m_scrollbar = nullptr;
    m_position.reset();
}

void HistoryView::setModel(MsgHistoryModel* model, ChatHistoryScrollController* controller)
{
    if (model == m_model && controller == m_controller) return;
    m_ticker->stop();
    // The drawing under the pointer hears the leave while the old rows still exist.
    pointAt(nullptr);
    delete m_scrollbar;
    m_scrollbar = nullptr;
    m_position.reset();
    m_model = model;
    m_controller = controller;
    m_layout = MessageListLayout(model);
    m_rows.clear();
    m_laidOut.clear();
    if (controller) {
        m_position = std::make_unique<ChatScrollPosition>(
            controller, [this] { onPositionChanged(); }, devicePixelRatioF());
        // Activity starts the ticker here; onFrame() stops it once nothing animates.
        m_position->onActivityStarted = [this] { m_ticker->ensureRunning(); };
        m_scrollbar = ChatScrollBehavior::buildScrollbar(m_ctx, *m_position, viewport());
    }
    requestLayout();
    viewport()->update();
}

void HistoryView::requestLayout()
{
    // Requests made before the scheduled call share one layout. That call does nothing if the view
    // has been deleted or layoutNow() has already done the work.
    if (m_layoutPending) return;
    m_layoutPending = true;
    m_ctx.scheduler().after(0, [self = QPointer<HistoryView>(this)] {
        if (self && self->m_layoutPending) self->runLayout();
    });
}

void HistoryView::layoutNow()
{
    if (m_layoutPending) runLayout();
}

// Returns the row's drawing laid out at width, or null without one. The builder is asked on each
// call, but layout() runs only for a drawing not yet laid out at this width, so the saving depends
// on the builder handing out the same drawing again.
std::shared_ptr<Elements::Element> HistoryView::elementFor(int index, double width)
{
    const auto& items = m_model->items();
    if (index < 0 || index >= int(items.size())) return nullptr;
    std::shared_ptr<Elements::Element> root = m_rowBuilder ? m_rowBuilder(*items[size_t(index)], width) : nullptr;
    if (!root) return nullptr;
    auto it = m_laidOut.find(root.get());
    // The key is a bare address, which a new element may get after an old one is freed. Comparing
    // the weak reference with root tells the two apart.
    if (it == m_laidOut.end() || it->second.first.lock() != root || it->second.second != width) {
        // A layout may make elements of the row anew: the dispatcher forgets what it held of them.
        if (root == m_pointerRoot) m_pointer.reset();
        root->setHost(this);
        root->layout(width);
        m_laidOut[root.get()] = {root, width};
    }
    return root;
}

double HistoryView::heightFor(int index, double width)
{
    const auto root = elementFor(index, width);
    return root ? root->size().height() : 0.0;
}

// Keeps rows from starting between device pixels: at a ratio of 1.5, 10.4 becomes round(15.6) /
// 1.5, about 10.67.
double HistoryView::roundToDevice(double v) const
{
    const double dpr = devicePixelRatioF();
    return std::round(v * dpr) / dpr;
}

void HistoryView::runLayout()
{
    // Cleared before the work, so a position change during the layout can schedule another one.
    m_layoutPending = false;
    if (!m_model || !m_position) {
        m_rows.clear();
        viewport()->update();
        return;
    }
    const double H = viewport()->height();
    const double W = viewport()->width();
    // Rows may size parts by the window (an attachment's pictures): a new window size lays every
    // row out again, also at the same width.
    if (const QSize window = this->window()->size(); window != m_windowSize) {
        m_windowSize = window;
        m_laidOut.clear();
    }
    m_position->applyViewportDimension(H);
    // A changed range may move the position (kept in range): lay out again from there.
    for (int pass = 0; pass < 3; ++pass) {
        const double S = m_position->pixels();
        const auto c = MessageListLayout::Constraints::forViewport(S, H, W, kCacheExtent);
        const auto g = m_layout.performLayout(c, [this](int index, double width) { return heightFor(index, width); });
        // The rows below are placed by the offset the children were laid out for, which differs
        // from pixels() if the last pass still moved the position.
        m_layoutS = S;
        // With an extent of 1000 and a height of 600 the offset runs from 0 to 400. Content
        // shorter than the viewport gives the range 0 to 0.
        m_position->applyContentDimensions(0, std::max(0.0, g.scrollExtent - H));
        if (m_position->pixels() == S) break;
    }
    m_rows.clear();
    const auto& items = m_model->items();
    for (const auto& child : m_layout.children()) {
        if (child.index < 0 || child.index >= int(items.size())) continue;
        Row row;
        row.index = child.index;
        row.layoutOffset = child.layoutOffset;
        row.height = child.height;
        // Layout offsets count up from the bottom, y counts down from the top. With H 600,
        // m_layoutS 100 and a child at offset 150 of height 80, y is 600 - 50 - 80 = 470, so its
        // bottom lies 50 above the viewport's lower edge.
        row.y = roundToDevice(H - (child.layoutOffset - m_layoutS) - child.height);
        row.item = items[size_t(child.index)];
        row.element = elementFor(child.index, W);
        m_rows.push_back(std::move(row));
    }
    if (m_pointerRoot && !rowOfElement(*m_pointerRoot)) {
        // The drawing under the pointer was rebuilt (or moved away): the old one hears that the
        // pointer left, and what now lies under a resting pointer is hovered without waiting for
        // the next move, so a rebuild drops no hover.
        const Row* under = m_restingPointer ? rowAt(*m_restingPointer) : nullptr;
        pointAt(under);
        QPointF local;
        if (under && toPointerRow(*m_restingPointer, &local)) m_pointer.move(local, false);
        showPointerLook();
    }
    // Only the drawings still shown keep their laid-out width.
    std::erase_if(m_laidOut, [this](const auto& entry) {
        return std::none_of(m_rows.begin(), m_rows.end(), [&](const Row& r) { return r.element.get() == entry.first; });
    });
    viewport()->update();
    if (m_scrollbar) m_scrollbar->update();
    afterInput();
}

const HistoryView::Row* HistoryView::rowOf(int index) const
{
    for (const Row& r : m_rows)
        if (r.index == index) return &r;
    return nullptr;
}

const HistoryView::Row* HistoryView::rowOfElement(const Elements::Element& element) const
{
    const Elements::Element* root = &rootOf(element);
    for (const Row& r : m_rows)
        if (r.element.get() == root) return &r;
    return nullptr;
}

void HistoryView::onPositionChanged()
{
    requestLayout();
    if (m_scrollbar) m_scrollbar->scrollUpdated();
}

// Does nothing while a scroll is still going on, so layouts and input handlers can call it without
// checking.
void HistoryView::afterInput()
{
    if (m_position && m_scrollbar && !m_position->isScrolling()) m_scrollbar->scrollEnded();
}

void HistoryView::onFrame(double now)
{
    // Starting a Qt animation reports its first time from within start(), so a frame could arrive
    // inside another one; the inner one is dropped.
    if (m_inFrame) return;
    m_inFrame = true;
    if (m_position) m_position->tick(now);
    if (!m_position || !m_position->isAnimating()) {
        // The animation has no end of its own and would keep ticking if it were not stopped here.
        m_ticker->stop();
        afterInput();
    }
    m_inFrame = false;
}

void HistoryView::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    const QRectF clip = event->rect();
    const double W = viewport()->width();
    for (const Row& r : m_rows) {
        // m_rows may reach beyond the viewport; only rows touching the area to repaint are drawn.
        if (!r.element || !QRectF(0, r.y, W, r.height).intersects(clip)) continue;
        p.save();
        p.translate(0, r.y);
        r.element->paint(p);
        p.restore();
    }
}

void HistoryView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_scrollbar) m_scrollbar->place(viewport()->rect());
    requestLayout();
}

void HistoryView::wheelEvent(QWheelEvent* event)
{
    if (!m_position) return;
    // Up (toward older messages) is a growing offset.
    const double delta = !event->pixelDelta().isNull() ? event->pixelDelta().y() : event->angleDelta().y();
    // A region of a row that scrolls (a long transcript) takes the steps while it can move.
    if (event->phase() != Qt::ScrollBegin && event->phase() != Qt::ScrollEnd && !m_position->isAnimating()) {
        // Scrolling can bring another row under a pointer that has not moved, so the target is
        // taken anew before the step is offered to it.
        pointAt(rowAt(event->position()));
        QPointF local;
        if (toPointerRow(event->position(), &local) && m_pointer.wheel(local, delta)) {
            event->accept();
            return;
        }
    }
    const double t = event->timestamp() / 1000.0;
    switch (event->phase()) {
    case Qt::ScrollBegin:
        m_touchpadDrag = true;
        m_touchpadTravel = 0;
        m_velocity.reset();
        // A sample at travel 0 gives the first step a starting time to be measured from.
        m_velocity.add(t, 0);
        m_position->dragStart();
        break;
    case Qt::ScrollUpdate:
        // An update may come without a begin; the drag is then opened here, so dragUpdate() always
        // has a dragStart() before it.
        if (!m_touchpadDrag) {
            m_touchpadDrag = true;
            m_touchpadTravel = 0;
            m_velocity.reset();
            m_position->dragStart();
        }
        m_touchpadTravel += delta;
        // The samples pair the time in seconds with the travel summed since the drag began, not
        // with the single step.
        m_velocity.add(t, m_touchpadTravel);
        m_position->dragUpdate(delta);
        break;
    case Qt::ScrollEnd:
        if (m_touchpadDrag) {
            m_touchpadDrag = false;
            m_position->dragEnd(m_velocity.velocity());
        }
        break;
    // Wheels without phases and the momentum steps after a touchpad drag come here as separate
    // steps.
    default: m_position->pointerScroll(delta); break;
    }
    event->accept();
    afterInput();
}

const HistoryView::Row* HistoryView::rowAt(QPointF at) const
{
    if (m_position && m_position->shouldIgnorePointer()) return nullptr;
    // The lower edge is excluded, so a shared border has one owner: with rows from 0 to 50 and 50
    // to 90, y 50 belongs to the second.
    for (const Row& r : m_rows)
        if (r.element && at.y() >= r.y && at.y() < r.y + r.height) return &r;
    return nullptr;
}

void HistoryView::pointAt(const Row* row)
{
    std::shared_ptr<Elements::Element> root = row ? row->element : nullptr;
    // Moves within the same row end here, so its drawing gets no leave and enter for each of them.
    if (root == m_pointerRoot) return;
    // The old drawing stays alive until it has heard that the pointer left it.
    m_pointer.retarget(root.get());
    m_pointerRoot = std::move(root);
    showPointerLook();
}

// Returns false and leaves local untouched when the targeted drawing is no longer among the rows.
// Only y is shifted, since rows begin at the viewport's left edge.
bool HistoryView::toPointerRow(QPointF at, QPointF* local)
{
    const Row* row = m_pointerRoot ? rowOfElement(*m_pointerRoot) : nullptr;
    if (!row) return false;
    *local = at - QPointF(0, row->y);
    return true;
}

void HistoryView::showPointerLook()
{
    viewport()->setCursor(m_pointer.cursor());
    viewport()->setToolTip(m_pointer.tooltip());
}

void HistoryView::mousePressEvent(QMouseEvent* event)
{
    // A press stops a fling where it is.
    if (m_position && m_position->isAnimating()) m_position->goIdle();
    // With no resting position, a layout during the press does not hover another row when the
    // pressed one is rebuilt.
    m_restingPointer.reset();
    pointAt(rowAt(event->position()));
    QPointF local;
    const bool taken =
        toPointerRow(event->position(), &local) && m_pointer.press(local, event->button(), event->globalPosition());
    showPointerLook();
    // An unaccepted press goes on to the parent widget. Left presses stay here even when no
    // drawing takes them.
    event->setAccepted(taken || event->button() == Qt::LeftButton);
}

void HistoryView::mouseMoveEvent(QMouseEvent* event)
{
    const bool held = event->buttons() & Qt::LeftButton;
    if (event->buttons() == Qt::NoButton)
        m_restingPointer = event->position();
    else
        m_restingPointer.reset();
    // A held button keeps the pressed row (a drag may leave it).
    if (!held) pointAt(rowAt(event->position()));
    QPointF local;
    if (toPointerRow(event->position(), &local)) m_pointer.move(local, held);
    showPointerLook();
}

void HistoryView::mouseReleaseEvent(QMouseEvent* event)
{
    QPointF local;
    // A pressed row rebuilt meanwhile is gone from the rows: its new drawing takes the release.
    if (!toPointerRow(event->position(), &local)) pointAt(rowAt(event->position()));
    if (toPointerRow(event->position(), &local)) m_pointer.release(local, event->button());
    // Only after the release has been delivered does the target move to the row now under the
    // pointer, so the pressed drawing hears the end of its press even when the pointer has left
    // it.
    pointAt(rowAt(event->position()));
    if (event->buttons() == Qt::NoButton) m_restingPointer = event->position();
    showPointerLook();
    event->accept();
}

bool HistoryView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave) {
        // Otherwise a later layout could hover a row at a place the pointer has left.
        m_restingPointer.reset();
        m_pointer.leave();
        showPointerLook();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void HistoryView::requestRepaint(const Elements::Element& element)
{
    const Row* row = rowOfElement(element);
    if (!row) return;
    const QRectF r(element.rootPos() + QPointF(0, row->y), element.size());
    // Fractional edges grow to whole pixels and one more on each side, so they are repainted in
    // full.
    viewport()->update(r.toAlignedRect().adjusted(-1, -1, 1, 1));
}

void HistoryView::requestRelayout(const Elements::Element& element)
{
    // The tree may replace elements: the dispatcher forgets what it held of it.
    if (&rootOf(element) == m_pointerRoot.get()) m_pointer.reset();
    // Without this, elementFor() would find the drawing laid out at the same width and skip
    // layout().
    m_laidOut.erase(&rootOf(element));
    requestLayout();
}

QRectF HistoryView::globalRect(const Elements::Element& element) const
{
    const Row* row = rowOfElement(element);
    if (!row) return {};
    const QRectF local(element.rootPos() + QPointF(0, row->y), element.size());
    // An element with no part inside the viewport gives an empty rectangle, the same as one
    // without a row.
    if (!local.intersects(QRectF(viewport()->rect()))) return {};
    return {viewport()->mapToGlobal(local.topLeft()), local.size()};
}

// Judged by the rows of the last layout; a pending one is not taken into account.
bool HistoryView::isInCacheArea(const Elements::Element& element) const
{
    const Row* row = rowOfElement(element);
    return row && row->y + row->height >= -kCacheExtent && row->y <= viewport()->height() + kCacheExtent;
}

bool HistoryView::isOnScreen(const Elements::Element& element) const
{
    const Row* row = rowOfElement(element);
    // The whole row counts, so an element in the hidden part of a partly visible row is on screen
    // too. A row that only touches the viewport's edge is not, while isInCacheArea() includes its
    // limits.
    return row && row->y + row->height > 0 && row->y < viewport()->height() && isShownInWindow(*viewport());
}

} // namespace Tallik::Chat::History

/*
 * Follows the buttons of one widget as a set of bits in a PointerState and derives clicks and
 * drags from it. down adds bits, move adds the drag bit, and up compares the set with exact
 * values, so a press that became a drag or involved both buttons delivers no click. The set is
 * cleared when the last button is released, or by cancel when the press is cut short. The
 * ClickMask taken from the context is what nested listeners share to agree on who delivers.
 */
#include "Tallik/Widgets/Controls/MouseListener.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Controls/ClickMask.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QWidget>

#include <cmath>

namespace Tallik::Widgets {

namespace {
// Other buttons map to no bit, so a middle press alone leaves the state at 0.
int64_t bitsOf(Qt::MouseButtons b)
{
    int64_t bits = 0;
    if (b & Qt::LeftButton) bits |= PointerState::kPrimary;
    if (b & Qt::RightButton) bits |= PointerState::kSecondary;
    return bits;
}

bool fromMouse(const QMouseEvent* e)
{
    const QPointingDevice* d = e->pointingDevice();
    return (!d || d->type() == QInputDevice::DeviceType::Mouse) && e->source() == Qt::MouseEventNotSynthesized;
}

// Window coordinates keep the drag distance right even if the target itself moves within the
// window during the press.
QPointF windowPos(const QWidget* target, const QMouseEvent* e)
{
    return target->window() ? QPointF(target->window()->mapFromGlobal(e->globalPosition().toPoint()))
                            : e->scenePosition();
}
} // namespace

MouseListener* MouseListener::attach(TKD::UiContext& ctx, QWidget* target, Callbacks callbacks,
                                     std::shared_ptr<PointerState> state)
{
    return new MouseListener(ctx, target, std::move(callbacks), std::move(state));
}

void MouseListener::markIgnoreEvent(TKD::UiContext& ctx, int flag)
{
    ctx.single<ClickMask>().mark(flag);
}

MouseListener::MouseListener(TKD::UiContext& ctx, QWidget* target, Callbacks callbacks,
                             std::shared_ptr<PointerState> state)
    : QObject(target),
      m_ctx(ctx),
      m_target(target),
      m_callbacks(std::move(callbacks)),
      m_state(state ? std::move(state) : std::make_shared<PointerState>())
{
    target->installEventFilter(this);
}

bool MouseListener::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_target) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (fromMouse(static_cast<QMouseEvent*>(event))) down(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseMove:
        if (fromMouse(static_cast<QMouseEvent*>(event))) move(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseButtonRelease:
        if (fromMouse(static_cast<QMouseEvent*>(event))) up(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::Hide:
    case QEvent::UngrabMouse:
        // The release may not arrive after these events, and stale bits would spoil the next
        // press.
        if (m_state->buttons != 0) cancel();
        break;
    default: break;
    }
    return false; // translucent: the widget and what lies under it see the event too
}

void MouseListener::down(QMouseEvent* e)
{
    // The buttons held after this press: the event lists them all.
    const int64_t bits = bitsOf(e->buttons());
    // Only a primary press that starts from nothing sets the origin; a button added later leaves
    // it alone.
    if ((bits & PointerState::kPrimary) && !(bits & PointerState::kSecondary) && m_state->buttons == 0)
        m_state->pressPosition = windowPos(m_target, e);
    m_state->buttons |= bits;
}

void MouseListener::move(QMouseEvent* e)
{
    // Once the drag bit is set this no longer matches, so onDragStart runs once per press.
    if (m_state->buttons != PointerState::kPrimary) return;
    const QPointF d = windowPos(m_target, e) - m_state->pressPosition;
    // The larger axis counts, not the diagonal: a move of (25, 25) is no drag, (31, 0) is one, and
    // exactly 30 is not yet.
    if (std::max(std::abs(d.x()), std::abs(d.y())) > kDragDistance) {
        m_state->buttons |= PointerState::kDrag;
        if (m_callbacks.onDragStart) m_callbacks.onDragStart();
    }
}

void MouseListener::up(QMouseEvent* e)
{
    auto& mask = m_ctx.single<ClickMask>();
    QPointer<MouseListener> alive(this);
    if (m_state->buttons == PointerState::kPrimary) {
        // A listener without onClick leaves the mask unmarked, so an outer one can still deliver
        // the click. Marking comes before the call, so the mark already stands while the callback
        // runs.
        if (m_callbacks.onClick && !mask.has(ClickMask::kClick)) {
            mask.mark(ClickMask::kClick);
            auto cb = m_callbacks.onClick;
            cb();
        }
    } else if (m_state->buttons == PointerState::kSecondary) {
        if (!mask.has(ClickMask::kContextMenu) && m_callbacks.onContextMenu) {
            mask.mark(ClickMask::kContextMenu);
            auto cb = m_callbacks.onContextMenu;
            cb(windowPos(m_target, e));
        }
    }
    // The callback may have deleted the target and this listener with it.
    if (!alive) return;
    // The bits stay until the last release. With left and right both pressed, releasing left
    // returns here, and the later right release still finds both bits and opens no context menu.
    if (bitsOf(e->buttons()) != 0) return; // a button is still down
    const bool dragged = m_state->buttons & PointerState::kDrag;
    // Cleared before the callback, so onDragEnd already sees a finished press.
    m_state->buttons = 0;
    if (dragged && m_callbacks.onDragEnd) m_callbacks.onDragEnd();
}

void MouseListener::cancel()
{
    const bool dragged = m_state->buttons & PointerState::kDrag;
    m_state->buttons = 0;
    if (dragged && m_callbacks.onDragEnd) m_callbacks.onDragEnd();
}

} // namespace Tallik::Widgets

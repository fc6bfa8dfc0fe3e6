/*
 * Turns the events of a target widget into callbacks through an event filter, in one of two modes.
 * A plain link tracks the press itself and consumes the button events it handles. A link attached
 * with a context hands clicks to a MouseListener and keeps only enter, leave and the cursor.
 * Either way the link is a child of its target and dies with it.
 */
#include "Tallik/Widgets/Controls/Link.h"

#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/MouseListener.h"

#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

namespace Tallik::Widgets {

Link* Link::attach(QWidget* target, Options options)
{
    return new Link(target, std::move(options));
}

QWidget* Link::span(std::function<void()> onTap, const QFont& font, QColor color, const QString& text)
{
    auto* label = KitLabel::make(text, font, color);
    label->setObjectName("linkSpan");
    attach(label, {std::move(onTap), nullptr, false, nullptr, nullptr});
    return label;
}

Link* Link::attach(TKD::UiContext& ctx, QWidget* target, Options options, std::shared_ptr<PointerState> state)
{
    // Copied rather than moved, because the callbacks below are still read from options.
    auto* link = new Link(target, options);
    link->m_viaListener = true;
    MouseListener::Callbacks callbacks;
    if (!options.disabled) callbacks.onClick = options.onTap;
    if (options.onContextMenu)
        callbacks.onContextMenu = [target = QPointer<QWidget>(target), cb = options.onContextMenu](QPointF p) {
            if (target && target->window()) cb(QPointF(target->window()->mapToGlobal(p.toPoint())));
        };
    MouseListener::attach(ctx, target, std::move(callbacks), std::move(state));
    return link;
}

Link::Link(QWidget* target, Options options) : QObject(target), m_target(target), m_options(std::move(options))
{
    target->installEventFilter(this);
    setDisabled(m_options.disabled);
}

void Link::setDisabled(bool disabled)
{
    m_options.disabled = disabled;
    if (m_target) m_target->setCursor(disabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

bool Link::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_target) return false;
    switch (event->type()) {
    case QEvent::Enter:
        if (m_options.onEnter) m_options.onEnter();
        return false;
    case QEvent::Leave:
        if (m_options.onExit) m_options.onExit();
        return false;
    default: break;
    }
    // Enter and leave are served above in both modes; button events pass through here unconsumed,
    // so that listeners on parent widgets can see them too.
    if (m_viaListener) return false;
    const bool tapping = !m_options.disabled && m_options.onTap;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton && tapping) {
            m_pressed = true;
            // Consuming the press stops it from propagating to the parent, so an outer link does
            // not start a tap as well.
            return true;
        }
        if (e->button() == Qt::RightButton && m_options.onContextMenu) return true;
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton && m_pressed) {
            m_pressed = false;
            // If the link was disabled after the press, or the pointer has left the target, the
            // release is still consumed but runs nothing.
            if (tapping && m_target->rect().contains(e->position().toPoint())) {
                // Runs from a copy, since the callback may delete the target and this link with
                // it; no member is touched after the call.
                auto tap = m_options.onTap;
                tap();
            }
            return true;
        }
        if (e->button() == Qt::RightButton && m_options.onContextMenu) {
            auto cb = m_options.onContextMenu;
            cb(e->globalPosition());
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonDblClick: // the second press of a double click
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !tapping) return false;
        // Qt sends this event in place of the second press, so arming here makes a double click
        // give two taps.
        m_pressed = true;
        return true;
    default: return false;
    }
}

} // namespace Tallik::Widgets

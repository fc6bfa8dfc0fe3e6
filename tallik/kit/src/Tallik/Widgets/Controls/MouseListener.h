#pragma once
// Tallik::Widgets::MouseListener: turns the mouse events of one widget into a click, a right click
// (on release, with the window position), and the start and end of a drag (beyond 30 px with the
// primary button). It watches the widget without taking its events, so nested listeners all see
// them, innermost first; the window's ClickMask lets only the innermost deliver a click. Events
// synthesised from touch or pen are ignored. Lives as a child of its widget; GUI thread only.
#include "Tallik/Widgets/Controls/PointerState.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <memory>

class QWidget;
class QMouseEvent;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class MouseListener : public QObject {
public:
    static constexpr int kDragDistance = 30;

    struct Callbacks {
        std::function<void()> onClick;
        std::function<void(QPointF windowPos)> onContextMenu;
        std::function<void()> onDragStart;
        std::function<void()> onDragEnd;
    };

    // Listens on target; state is the control's own press state (none: the listener's own).
    static MouseListener* attach(TKD::UiContext& ctx, QWidget* target, Callbacks callbacks,
                                 std::shared_ptr<PointerState> state = nullptr);
    // Marks a kind of click (ClickMask flag) as delivered for the next 50 ms.
    static void markIgnoreEvent(TKD::UiContext& ctx, int flag);

    MouseListener(TKD::UiContext& ctx, QWidget* target, Callbacks callbacks, std::shared_ptr<PointerState> state);
    const PointerState& state() const { return *m_state; }
    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void down(QMouseEvent* e);
    void move(QMouseEvent* e);
    void up(QMouseEvent* e);
    void cancel();

    TKD::UiContext& m_ctx;
    QPointer<QWidget> m_target;
    Callbacks m_callbacks;
    std::shared_ptr<PointerState> m_state;
};

} // namespace Tallik::Widgets

#pragma once
// Tallik::Widgets::PointerSink: whether an event is pointer input (press, release, double click,
// move, wheel); barriers and veils accept and end it there, so nothing under them sees it.
#include <QEvent>

namespace Tallik::Widgets::PointerSink {

inline bool isPointer(const QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel: return true;
    default: return false;
    }
}

// Accepts pointer input; true when e was such input.
inline bool take(QEvent* e)
{
    if (!isPointer(e)) return false;
    e->accept();
    return true;
}

} // namespace Tallik::Widgets::PointerSink

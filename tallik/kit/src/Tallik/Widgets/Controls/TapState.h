#pragma once
// Tallik::Widgets::TapState: a left-button press followed by its release inside the control is a
// tap; controls keep one and ask it from their mouse handlers.
#include <QMouseEvent>
#include <QRect>

namespace Tallik::Widgets {

class TapState {
public:
    void press(const QMouseEvent* e) { m_pressed = e->button() == Qt::LeftButton; }
    // Whether this release ends a tap inside area.
    bool release(const QMouseEvent* e, const QRect& area)
    {
        const bool tap = m_pressed && e->button() == Qt::LeftButton && area.contains(e->position().toPoint());
        m_pressed = false;
        return tap;
    }

private:
    bool m_pressed = false;
};

} // namespace Tallik::Widgets

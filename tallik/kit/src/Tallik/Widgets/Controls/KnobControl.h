#pragma once
// Tallik::Widgets::KnobControl: base of the kit's sliding two-state controls (switch, toggle). It
// draws the value it is given, slides its knob over 250 ms on a decelerating curve when the owner
// gives it a new value, and reports a tap with the opposite value through its change callback;
// without a callback it is inert and shows the basic pointer. A tap is remembered, so that a
// control its owner makes anew in the tapped one's place (rather than giving it the new value)
// can take the knob over and slide all the same (takeOverSlide; the switch and the toggle do).
// Thread: the GUI thread.
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Controls/TapState.h"

#include <QColor>
#include <QWidget>

#include <cstdint>
#include <functional>

class QPainter;
class QVariantAnimation;

namespace Tallik::Widgets {

class KnobControl : public QWidget {
public:
    static constexpr int kSlideMs = 250;
    // The knob's shadow: offset (1, 1), blur 1, spread 1.
    static constexpr QRgb kEnabledShadow = KitColors::withAlpha(KitColors::black, 0x20);
    static constexpr QRgb kDisabledShadow = KitColors::withAlpha(KitColors::black, 0x80);

    bool value() const { return m_value; }
    bool clickable() const { return static_cast<bool>(m_onChange); }
    // The owner's new value: the knob slides there (nothing moves when it is the current one).
    void setValue(bool value);
    // The knob's place between the leading end (0) and the trailing end (1).
    double knobPosition() const { return m_position; }

    // A rounded shape's shadow under rect, as the knobs cast it.
    static void paintShadow(QPainter& p, const QRectF& rect, double radius, QRgb color);

protected:
    KnobControl(bool value, std::function<void(bool)> onChange, QWidget* parent);
    // Called on every step of the slide.
    virtual void knobMoved() { update(); }
    // Before the control's first paint: when it stands where a control just tapped stood (same
    // window, same place, same object name), was made after that tap and shows the value the tap
    // asked for, its knob starts where the tapped one's stood and slides to its own value; true
    // then.
    bool takeOverSlide();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void slideTo(double target);

    bool m_value;
    double m_position;
    std::function<void(bool)> m_onChange;
    QVariantAnimation* m_slide = nullptr;
    TapState m_tap;
    uint64_t m_serial;
    bool m_painted = false;
};

} // namespace Tallik::Widgets

#pragma once
// Tallik::Widgets::Toggle: the kit's two-position toggle (the AM/PM selector): a light grey
// rounded track with the owner's background under a white knob that shows the knob builder's
// control for the value, at the leading end for false and the trailing end for true.
#include "Tallik/Widgets/Controls/KnobControl.h"

#include <functional>

namespace Tallik::Widgets {

class Toggle : public KnobControl {
public:
    using KnobBuilder = std::function<QWidget*(bool value)>;
    using BackgroundBuilder = std::function<QWidget*()>;
    static constexpr double kKnobSide = 42.5;

    static Toggle* build(int width, int height, bool value, KnobBuilder knob, BackgroundBuilder background,
                         std::function<void(bool)> onChange, double radius = 8, double inset = 1,
                         QWidget* parent = nullptr);
    // 85 x 40: "AM" and "PM" under a knob reading "PM" for true and "AM" for false.
    static Toggle* buildLabeled(bool value, std::function<void(bool)> onChange, QWidget* parent = nullptr);

    // The knob's rectangle as painted now, and the control it shows.
    QRectF knobRect() const;
    QWidget* knobContent() const { return m_content; }
    QWidget* background() const { return m_background; }

protected:
    void knobMoved() override;
    void paintEvent(QPaintEvent*) override;

private:
    Toggle(int width, int height, bool value, KnobBuilder knob, BackgroundBuilder background,
           std::function<void(bool)> onChange, double radius, double inset, QWidget* parent);
    void placeKnob();

    KnobBuilder m_knobBuilder;
    double m_radius;
    double m_inset;
    bool m_contentValue;
    QWidget* m_background = nullptr;
    QWidget* m_face = nullptr;
    QWidget* m_content = nullptr;
};

} // namespace Tallik::Widgets

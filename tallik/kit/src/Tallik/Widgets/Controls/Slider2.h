#pragma once
// Tallik::Widgets::Slider2: the kit's thin volume slider with a live level: a grey track, a blue
// level bar (value 2, updated by the owner) and a round blue thumb the user drags (value 1). The
// thumb reaches 3 px before the track's start and 7 px beyond its end, so the track sits inside
// those margins and the control is that much wider than its track. Thread: the GUI thread.
#include <QWidget>

#include <functional>

namespace Tallik::Widgets {

class Slider2 : public QWidget {
public:
    static constexpr int kHeight = 10;
    static constexpr int kThumb = 10;
    static constexpr int kLeadMargin = 3;  // the thumb's overhang before the track
    static constexpr int kTrailMargin = 7; // and after it

    explicit Slider2(double value, std::function<void(double)> onChange = nullptr, QWidget* parent = nullptr);

    double val1() const { return m_val1; }
    double val2() const { return m_val2; }
    bool dragging() const { return m_dragging; }
    // The owner's thumb position, without the change callback; redraws only on a change.
    void setVal1(double value);
    // The level bar; redraws only on a change.
    void setVal2(double value);

    // The track's width W and its place in the control.
    double trackWidth() const;
    QRectF trackRect() const;
    QRectF levelRect() const; // empty at level 0
    QRectF thumbRect() const;

    QSize sizeHint() const override { return {200, kHeight}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The user's thumb position, clamped to [0, 1], given to the change callback.
    void setVal(double value);
    // The value under a pointer x within the control.
    double valueAt(double x) const;

    double m_val1 = 0.75;
    double m_val2 = 0;
    bool m_dragging = false;
    std::function<void(double)> m_onChange;
};

} // namespace Tallik::Widgets

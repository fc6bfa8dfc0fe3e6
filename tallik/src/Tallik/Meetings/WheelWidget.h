#pragma once
// Tallik::Meetings::WheelWidget: one drawn wheel of the time picker (42 wide, rows of 24): the
// numbers of a NumbersWheelController with two digits (and a colon from one pixel left of its right
// edge, over the next wheel, when asked),
// or AM and PM of an AMPMWheelController. The mouse wheel steps the value, a press-drag-release
// turns it, a click picks a row; entering marks it hovered. Repaints on every controller change.
#include <QPointer>
#include <QWidget>

#include <functional>

namespace Tallik::Meetings {

class WheelController;
class NumbersWheelController;
class AMPMWheelController;

class WheelWidget : public QWidget {
public:
    static constexpr int kWidth = 42;
    WheelWidget(NumbersWheelController* numbers, bool colon, std::function<void()> onHover, QWidget* parent = nullptr);
    WheelWidget(AMPMWheelController* ampm, std::function<void()> onHover, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    WheelWidget(WheelController* controller, NumbersWheelController* numbers, AMPMWheelController* ampm, bool colon,
                std::function<void()> onHover, QWidget* parent);
    void paintNumbers(QPainter& p, double bandTop);
    void paintAmPm(QPainter& p, double bandTop);
    void paintBand(QPainter& p, double bandTop, bool fades);
    // The colon stands out past the wheel's right edge: a mark of its own on the wheel's parent.
    void placeColon();

    WheelController* m_controller;
    NumbersWheelController* m_numbers;
    AMPMWheelController* m_ampm;
    bool m_colon;
    QPointer<QWidget> m_colonMark;
    std::function<void()> m_onHover;
};

} // namespace Tallik::Meetings

#pragma once
// Tallik::Meetings::WheelWidget: the part common to the drawn wheels of the time picker (42 wide,
// rows of 24): it paints through its wheel kind's painter, repaints on every change of its
// controller and stops listening to it when it goes; the mouse wheel steps the value, a
// press-drag-release or a touchpad's scroll turns it, a click picks a row; entering it tells the
// hover callback.
#include <QWidget>

#include <functional>
#include <memory>

namespace Tallik::Meetings {

class WheelController;
class WheelPainter;

class WheelWidget : public QWidget {
public:
    static constexpr int kWidth = 42;
    ~WheelWidget() override;

    WheelController& controller() const { return *m_controller; }

protected:
    WheelWidget(WheelController* controller, std::unique_ptr<WheelPainter> painter, std::function<void()> onHover,
                QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    WheelController* m_controller;
    std::unique_ptr<WheelPainter> m_painter;
    std::function<void()> m_onHover;
    uint64_t m_listener = 0;
};

} // namespace Tallik::Meetings

#pragma once
// Tallik::Meetings::NumbersWheelWidget: the wheel of a NumbersWheelController (hours or minutes),
// with a colon at its right edge when asked: the colon starts one pixel left of that edge and
// stands over the next wheel, so it is a mark of its own on the wheel's parent.
#include "Tallik/Meetings/WheelWidget.h"

#include <QPointer>

namespace Tallik::Meetings {

class NumbersWheelController;

class NumbersWheelWidget : public WheelWidget {
public:
    NumbersWheelWidget(NumbersWheelController* controller, std::function<void()> onHover, bool colon,
                       QWidget* parent = nullptr);
    ~NumbersWheelWidget() override;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeColon();

    bool m_colon;
    QPointer<QWidget> m_colonMark;
};

} // namespace Tallik::Meetings

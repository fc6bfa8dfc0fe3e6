#pragma once
// Tallik::Meetings::AMPMWheelWidget: the AM/PM wheel of a 12-hour clock, over an
// AMPMWheelController.
#include "Tallik/Meetings/WheelWidget.h"

namespace Tallik::Meetings {

class AMPMWheelController;

class AMPMWheelWidget : public WheelWidget {
public:
    AMPMWheelWidget(AMPMWheelController* controller, std::function<void()> onHover, QWidget* parent = nullptr);
};

} // namespace Tallik::Meetings

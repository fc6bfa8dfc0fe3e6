/*
 * Joins the AM/PM controller to a painter made for it; the controller must not be null, as it is
 * dereferenced here.
 */
#include "Tallik/Meetings/AMPMWheelWidget.h"

#include "Tallik/Meetings/AMPMWheelController.h"
#include "Tallik/Meetings/AMPMWheelPainter.h"

namespace Tallik::Meetings {

AMPMWheelWidget::AMPMWheelWidget(AMPMWheelController* controller, std::function<void()> onHover, QWidget* parent)
    : WheelWidget(controller, std::make_unique<AMPMWheelPainter>(*controller), std::move(onHover), parent)
{
    setObjectName("ampmWheel");
}

} // namespace Tallik::Meetings

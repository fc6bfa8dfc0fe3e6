#pragma once
// Tallik::Meetings::AMPMWheelController: the AM (1) / PM (2) wheel, which does not wrap: a step up
// from AM gives PM, a step down from PM gives AM; a drag moves the drawing at most one row.
#include "Tallik/Meetings/WheelController.h"

namespace Tallik::Meetings {

class AMPMWheelController : public WheelController {
public:
    static constexpr int kAM = 1;
    static constexpr int kPM = 2;
    AMPMWheelController(TKD::UiContext& ctx, int value) : WheelController(ctx, value) {}

    void incVal(int steps) override;
    void onDragProgress(double offset) override;
    void onDragFinished() override;
};

} // namespace Tallik::Meetings

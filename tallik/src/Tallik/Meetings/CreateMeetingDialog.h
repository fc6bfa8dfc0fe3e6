#pragma once
// Tallik::Meetings::CreateMeetingDialog: "Schedule meeting" in the overlay layer's dialog slot
// (600 wide, 500 to 720 high, scrolling) around CreateMeetingForm. With doCreate the parameters go
// to it and the dialog closes; without, the persona's meetings manager creates the meeting.
#include "Tallik/Meetings/CreateMeetingForm.h"

namespace Tallik::Meetings {

class CreateMeetingDialog {
public:
    static void show(TKD::UiContext& ctx, CreateMeetingForm::DoCreate doCreate = nullptr);
};

} // namespace Tallik::Meetings

#pragma once
// Tallik::Meetings::CreateMeetingDialog: "Schedule meeting" in the overlay layer's dialog slot
// (600 wide, 500 to 720 high, scrolling) around CreateMeetingForm. With doCreate the parameters go
// to it and the dialog closes; without, the persona's meetings manager creates the meeting.
// edit: "Edit meeting" over an existing meeting, saved through MeetingSave; onClosed runs when the
// dialog goes away, whatever the reason.
#include "Tallik/Meetings/CreateMeetingForm.h"

#include <functional>
#include <memory>

namespace Tallik::Meetings {

class CreateMeetingDialog {
public:
    static void show(TKD::UiContext& ctx, CreateMeetingForm::DoCreate doCreate = nullptr);
    static void edit(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazMeeting> meeting,
                     std::function<void()> onClosed = nullptr);
};

} // namespace Tallik::Meetings

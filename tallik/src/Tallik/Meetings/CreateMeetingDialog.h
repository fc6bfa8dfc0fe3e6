#pragma once
// Tallik::Meetings::CreateMeetingDialog: "Schedule meeting" in the overlay layer's dialog slot
// (600 wide, 500 to 720 high, scrolling) around CreateMeetingForm. With doCreate the parameters go
// to it and the dialog closes; without, the persona's meetings manager creates the meeting. Given a
// meeting: "Edit meeting" over it, saved through MeetingSave. onClosed runs when the dialog goes
// away, whatever the reason.
#include "Tallik/Meetings/CreateMeetingForm.h"

#include <functional>
#include <memory>

namespace Tallik::Meetings {

class CreateMeetingDialog {
public:
    // Callers pass nothing, doCreate alone, or a meeting with onClosed.
    static void show(TKD::UiContext& ctx, CreateMeetingForm::DoCreate doCreate = nullptr,
                     std::shared_ptr<TKD::Zaz::ZazMeeting> meeting = nullptr, std::function<void()> onClosed = nullptr);

private:
    static void create(TKD::UiContext& ctx, CreateMeetingForm::DoCreate doCreate, std::function<void()> onClosed);
    static void edit(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazMeeting> meeting,
                     std::function<void()> onClosed);
};

} // namespace Tallik::Meetings

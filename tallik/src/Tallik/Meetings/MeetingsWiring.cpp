/*
 * Fills three per-window hooks of the chat so that its messages and its menu can open the meeting
 * code. A hook that is already set is left alone, so an earlier handler stays and a second install
 * changes nothing.
 */
#include "Tallik/Meetings/MeetingsWiring.h"

#include "TKD/UiContext.h"
#include "Tallik/Chat/AddMenuActions.h"
#include "Tallik/Chat/Messages/MeetingInfoMessage.h"
#include "Tallik/Meetings/MeetingInfoDialog.h"
#include "Tallik/Meetings/MeetingMsgEditorAttachment.h"
#include "Tallik/Meetings/ViewMeetingInviteDialog.h"

namespace Tallik::Meetings {

void MeetingsWiring::install(TKD::UiContext& ctx)
{
    auto& dialogs = ctx.single<Chat::Messages::MeetingInfoMessage::Dialogs>();
    // The lambda holds the context by reference, so the context has to outlive this hook.
    if (!dialogs.showInvite) dialogs.showInvite = [&ctx](uint64_t id) { ViewMeetingInviteDialog::show(ctx, id); };
    if (!dialogs.showInfo)
        dialogs.showInfo = [&ctx](const std::shared_ptr<TKD::Zaz::ZazMeeting>& m) { MeetingInfoDialog::show(ctx, m); };
    auto& actions = ctx.single<Chat::AddMenuActions>();
    if (!actions.meetingRequest)
        actions.meetingRequest = [&ctx](Chat::AttachmentsList& strip, TKD::Zaz::ZazChat&) {
            MeetingMsgEditorAttachment::createNewRequest(ctx, strip);
        };
}

} // namespace Tallik::Meetings

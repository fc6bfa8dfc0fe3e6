/*
 * Asks for confirmation before a meeting is deleted, then either cancels it for the host or sends
 * a rejection for an attendee. ask() receives both actions as callbacks, and rejectRequest()
 * supplies a rejection that goes through startReject().
 */
#include "Tallik/Meetings/MeetingDelete.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/Api/ZazAPIMeetingRejectInvite.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"

namespace Tallik::Meetings {

using Widgets::TallikConfirmDialog;

QString MeetingDelete::confirmText(bool isHost, const QString& title)
{
    return isHost ? "Cancel meeting \"" + title + "\" ?" : "Reject meeting \"" + title + "\" attendee ?";
}

void MeetingDelete::ask(TKD::UiContext& ctx, bool isHost, const QString& title, std::function<void()> cancel,
                        Reject reject, std::function<void()> after)
{
    TallikConfirmDialog::push(
        ctx,
        [isHost, cancel = std::move(cancel), reject = std::move(reject), after] {
            // The host path runs cancel and after in turn. An attendee without a reject callback
            // gets just after, so the caller still rebuilds.
            if (isHost || !reject) {
                if (isHost && cancel) cancel();
                if (after) after();
                return;
            }
            auto rebuild = [after] {
                if (after) after();
            };
            // Both outcomes end in the same rebuild; the error is dropped.
            reject(rebuild, [rebuild](const TKD::Zaz::Api::ZazError&) { rebuild(); });
        },
        confirmText(isHost, title), "Delete meeting");
}

std::shared_ptr<TKD::Zaz::Api::ZazAPIRequest>
MeetingDelete::startReject(TKD::UiContext& ctx, uint64_t meetingId, uint64_t ownerUid, std::function<void()> done,
                           std::function<void(const TKD::Zaz::Api::ZazError&)> failed)
{
    auto r = TKD::Zaz::Api::ZazAPIMeetingRejectInvite::create(ctx, meetingId);
    // Both callbacks capture the request, which keeps it alive while it runs even if the caller
    // drops the returned pointer. done and failed are called unchecked, so neither may be empty.
    r->startRequest([r, done] { done(); }, [r, failed](const TKD::Zaz::Api::ZazError& e) { failed(e); }, ownerUid);
    return r;
}

MeetingDelete::Reject MeetingDelete::rejectRequest(TKD::UiContext& ctx, uint64_t meetingId, uint64_t ownerUid)
{
    // ctx is captured by reference and must outlive the returned function.
    return [&ctx, meetingId, ownerUid](std::function<void()> done,
                                       std::function<void(const TKD::Zaz::Api::ZazError&)> failed) {
        startReject(ctx, meetingId, ownerUid, std::move(done), std::move(failed));
    };
}

} // namespace Tallik::Meetings

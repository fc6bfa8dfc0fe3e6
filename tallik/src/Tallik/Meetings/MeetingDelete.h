#pragma once
// Tallik::Meetings::MeetingDelete: "Delete" of a meeting tile: asks first ("Cancel meeting "…" ?"
// for the host, "Reject meeting "…" attendee ?" for an attendee); on "Yes" the host cancels the
// meeting and an attendee rejects the invitation, whose failure is shown ("Fail reject invite").
#include "TKD/Zaz/Api/ZazError.h"

#include <QString>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Meetings {

struct MeetingDelete {
    using Reject = std::function<void(std::function<void()> done, std::function<void(const TKD::Zaz::Api::ZazError&)>)>;

    static QString confirmText(bool isHost, const QString& title);
    // reject: sends the rejection (the native request by default, see rejectRequest).
    static void ask(TKD::UiContext& ctx, bool isHost, const QString& title, std::function<void()> cancel, Reject reject,
                    std::function<void()> after = nullptr);
    // The rejection of meetingId for the persona ownerUid through the native request.
    static Reject rejectRequest(TKD::UiContext& ctx, uint64_t meetingId, uint64_t ownerUid);
};

} // namespace Tallik::Meetings

#pragma once
// Tallik::Meetings::MeetingDelete: "Delete" of a meeting tile: asks first ("Cancel meeting "…" ?"
// for the host, "Reject meeting "…" attendee ?" for an attendee); on "Yes" the host cancels the
// meeting and an attendee rejects the invitation, whose outcome is not looked at: the tile
// rebuilds either way and shows the meeting as the service then has it.
#include "TKD/Zaz/Api/ZazError.h"

#include <QString>

#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz::Api {
class ZazAPIRequest;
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
    // Starts that rejection and gives its request (it keeps itself until it ends or is destroyed).
    static std::shared_ptr<TKD::Zaz::Api::ZazAPIRequest> startReject(
        TKD::UiContext& ctx, uint64_t meetingId, uint64_t ownerUid, std::function<void()> done,
        std::function<void(const TKD::Zaz::Api::ZazError&)> failed);
};

} // namespace Tallik::Meetings

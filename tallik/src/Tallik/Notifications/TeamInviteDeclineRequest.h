#pragma once
// Tallik::Notifications::TeamInviteDeclineRequest: declines a team invitation by its token: a POST
// without body to "invitations/<token>/reject" with the bearer token, behind the progress dialog;
// a token that could name another path is refused and nothing is sent. Success, or the service's
// return code 1 (the invitation is gone), writes {"invitation_status": "decline"} into the
// message's user data; another failure shows "Decline failed". Holds nothing once started; UI
// thread.
#include "Tallik/Notifications/TeamInviteRequests.h"

namespace Tallik::Notifications {

class TeamInviteDeclineRequest {
public:
    TeamInviteDeclineRequest(TKD::UiContext& ctx, QString token);
    // onCompleted, when given, gets whether the refusal went through.
    void start(const std::shared_ptr<TKD::Zaz::ZazChat>& chat, tkd_zaz_msg* message,
               TeamInviteRequests::OnCompleted onCompleted = nullptr) const;

private:
    TKD::UiContext& m_ctx;
    QString m_token;
};

} // namespace Tallik::Notifications

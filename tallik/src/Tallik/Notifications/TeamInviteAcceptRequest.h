#pragma once
// Tallik::Notifications::TeamInviteAcceptRequest: accepts a team invitation by its token: a POST
// of {"token": ...} to "invitations/accept_as_widget" with the bearer token, behind the progress
// dialog. Success writes {"invitation_status": "accept"} into the message's user data; a failure
// shows "Accept failed". Holds nothing once started; UI thread.
#include "Tallik/Notifications/TeamInviteRequests.h"

namespace Tallik::Notifications {

class TeamInviteAcceptRequest {
public:
    TeamInviteAcceptRequest(TKD::UiContext& ctx, QString token);
    // onCompleted, when given, gets whether the acceptance went through.
    void start(const std::shared_ptr<TKD::Zaz::ZazChat>& chat, tkd_zaz_msg* message,
               TeamInviteRequests::OnCompleted onCompleted = nullptr) const;

private:
    TKD::UiContext& m_ctx;
    QString m_token;
};

} // namespace Tallik::Notifications

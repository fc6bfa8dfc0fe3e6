/*
 * Checks the token, posts the refusal and settles the message when the reply is in. As with the
 * acceptance, the reply's handler does not use this object, so it may be a temporary.
 */
#include "Tallik/Notifications/TeamInviteDeclineRequest.h"

#include "TKD/UiContext.h"
#include "Tallik/Utils/RequestError.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "TallikRest/AccessToken.h"
#include "TallikRest/ApiRequest.h"
#include "TallikRest/HttpClient.h"

namespace Tallik::Notifications {

using TallikRest::AccessToken;
using TallikRest::ApiRequest;
using Widgets::TallikProgressDialog;

TeamInviteDeclineRequest::TeamInviteDeclineRequest(TKD::UiContext& ctx, QString token)
    : m_ctx(ctx), m_token(std::move(token))
{}

void TeamInviteDeclineRequest::start(const std::shared_ptr<TKD::Zaz::ZazChat>& chat, tkd_zaz_msg* message,
                                     TeamInviteRequests::OnCompleted onCompleted) const
{
    TKD::UiContext& ctx = m_ctx;
    // The token becomes part of the request's path here, while the acceptance sends it in the
    // body, so it is checked first. The early return comes before the progress dialog opens, which
    // leaves nothing to hide.
    const auto segment = TeamInviteRequests::tokenSegment(m_token);
    if (!segment) {
        ctx.log.error("Team invitation with an unusable token not declined");
        TeamInviteRequests::warn(ctx, "Fail decline this invitation. Please try again later.", "Decline failed");
        if (onCompleted) onCompleted(false);
        return;
    }
    auto r = ApiRequest::createRequest(ctx, "invitations/" + *segment + "/reject", AccessToken::fromAppConfig(ctx));
    TallikProgressDialog::show(ctx);
    r->call(r->params(), TallikRest::Performs::postWithoutBody(ctx), [](const TallikRest::Json&) {
         return true;
     })->then([&ctx, chat, message, onCompleted](const bool* ok, std::exception_ptr error) {
        TallikProgressDialog::hide(ctx);
        // The invitation is gone already: declined as far as the message goes.
        const TKD::Rest::TkdRESTError failure = Utils::requestError(error);
        // ok is tested first, so failure matters just when there is no result. For an invitation
        // that no longer exists the service reports ObjectNotFound: the message is marked
        // declined, onCompleted gets true and no warning shows. Another error leaves the message
        // unmarked.
        if (ok || (failure.type == TKD::TallikError::Service && failure.code == TKD::TallikError::ObjectNotFound)) {
            TeamInviteRequests::answered(chat, message, false);
            if (onCompleted) onCompleted(true);
            return;
        }
        if (onCompleted) onCompleted(false);
        TeamInviteRequests::warn(ctx, "Fail decline this invitation. Please try again later.", "Decline failed");
    });
}

} // namespace Tallik::Notifications

/*
 * Posts the token and, once the reply is in, hides the progress dialog, then either marks the
 * message as answered or warns, and reports the result to the callback.
 */
#include "Tallik/Notifications/TeamInviteAcceptRequest.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "TallikRest/AccessToken.h"
#include "TallikRest/ApiRequest.h"
#include "TallikRest/HttpClient.h"

namespace Tallik::Notifications {

using TallikRest::AccessToken;
using TallikRest::ApiRequest;
using Widgets::TallikProgressDialog;

TeamInviteAcceptRequest::TeamInviteAcceptRequest(TKD::UiContext& ctx, QString token)
    : m_ctx(ctx), m_token(std::move(token))
{}

void TeamInviteAcceptRequest::start(const std::shared_ptr<TKD::Zaz::ZazChat>& chat, tkd_zaz_msg* message,
                                    TeamInviteRequests::OnCompleted onCompleted) const
{
    // The handler below captures ctx, chat, message and the callback but not this, so the request
    // object may be a temporary that is gone before the reply.
    TKD::UiContext& ctx = m_ctx;
    const QString& token = m_token;
    auto r = ApiRequest::createRequest(ctx, "invitations/accept_as_widget", AccessToken::fromAppConfig(ctx));
    auto p = r->params(true);
    p.body["token"] = token.toStdString();
    TallikProgressDialog::show(ctx);
    // The parser ignores the reply's content and gives true, so success shows in ok being
    // non-null, not in a field of the reply.
    r->call(std::move(p), TallikRest::Performs::postJson(ctx), [](const TallikRest::Json&) {
         return true;
     })->then([&ctx, chat, message, onCompleted](const bool* ok, std::exception_ptr) {
        TallikProgressDialog::hide(ctx);
        if (ok) {
            TeamInviteRequests::answered(chat, message, true);
            if (onCompleted) onCompleted(true);
            return;
        }
        TeamInviteRequests::warn(ctx, "Fail accept this invitation. Please try again later.", "Accept failed");
        if (onCompleted) onCompleted(false);
    });
}

} // namespace Tallik::Notifications

#include "Tallik/Notifications/TeamInviteRequests.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TallikRest/AccessToken.h"
#include "TallikRest/ApiRequest.h"
#include "TallikRest/HttpClient.h"
#include "TallikRest/ServerApiException.h"

namespace Tallik::Notifications {

using TallikRest::AccessToken;
using TallikRest::ApiRequest;
using Widgets::TallikProgressDialog;
using Widgets::TallikWarningDialog;

namespace {

void warn(TKD::UiContext& ctx, const QString& text, const QString& title)
{
    TallikWarningDialog::Options o;
    o.action = "Ok";
    TallikWarningDialog::show(ctx, text, title, o);
}

bool isNotFound(std::exception_ptr error)
{
    try {
        if (error) std::rethrow_exception(error);
    } catch (const TallikRest::ServerApiServerException& e) {
        return e.retcode() == 1;
    } catch (...) {}
    return false;
}

void answered(const std::shared_ptr<TKD::Zaz::ZazChat>& chat, tkd_zaz_msg* message, bool accepted)
{
    if (chat && message) chat->setMUD(message, TeamInviteRequests::answerData(accepted));
}

} // namespace

std::optional<QString> TeamInviteRequests::tokenSegment(const QString& token)
{
    if (token.isEmpty() || token == "." || token == ".." || token.contains('/') || token.contains('\\'))
        return std::nullopt;
    return ApiRequest::segment(token);
}

QString TeamInviteRequests::answerData(bool accepted)
{
    return accepted ? R"({"invitation_status": "accept"})" : R"({"invitation_status": "decline"})";
}

void TeamInviteRequests::accept(TKD::UiContext& ctx, const QString& token,
                                const std::shared_ptr<TKD::Zaz::ZazChat>& chat, tkd_zaz_msg* message,
                                OnCompleted onCompleted)
{
    auto r = ApiRequest::createRequest(ctx, "invitations/accept_as_widget", AccessToken::fromAppConfig(ctx));
    auto p = r->params(true);
    p.body["token"] = token.toStdString();
    TallikProgressDialog::show(ctx);
    r->call(std::move(p), TallikRest::Performs::postJson(ctx), [](const TallikRest::Json&) {
         return true;
     })->then([&ctx, chat, message, onCompleted](const bool* ok, std::exception_ptr) {
        TallikProgressDialog::hide(ctx);
        if (ok) {
            answered(chat, message, true);
            if (onCompleted) onCompleted(true);
            return;
        }
        warn(ctx, "Fail accept this invitation. Please try again later.", "Accept failed");
        if (onCompleted) onCompleted(false);
    });
}

void TeamInviteRequests::decline(TKD::UiContext& ctx, const QString& token,
                                 const std::shared_ptr<TKD::Zaz::ZazChat>& chat, tkd_zaz_msg* message,
                                 OnCompleted onCompleted)
{
    const auto segment = tokenSegment(token);
    if (!segment) {
        ctx.log.error("Team invitation with an unusable token not declined");
        warn(ctx, "Fail decline this invitation. Please try again later.", "Decline failed");
        if (onCompleted) onCompleted(false);
        return;
    }
    auto r = ApiRequest::createRequest(ctx, "invitations/" + *segment + "/reject", AccessToken::fromAppConfig(ctx));
    TallikProgressDialog::show(ctx);
    r->call(r->params(), TallikRest::Performs::postWithoutBody(ctx), [](const TallikRest::Json&) {
         return true;
     })->then([&ctx, chat, message, onCompleted](const bool* ok, std::exception_ptr error) {
        TallikProgressDialog::hide(ctx);
        if (ok || isNotFound(error)) {
            answered(chat, message, false);
            if (onCompleted) onCompleted(true);
            return;
        }
        if (onCompleted) onCompleted(false);
        warn(ctx, "Fail decline this invitation. Please try again later.", "Decline failed");
    });
}

} // namespace Tallik::Notifications

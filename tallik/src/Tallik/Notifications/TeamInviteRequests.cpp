/*
 * Stateless helpers around an invitation answer: one prepares the token for the request path, the
 * others record a success or report a failure.
 */
#include "Tallik/Notifications/TeamInviteRequests.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TallikRest/ApiRequest.h"

namespace Tallik::Notifications {

using TallikRest::ApiRequest;
using Widgets::TallikWarningDialog;

std::optional<QString> TeamInviteRequests::tokenSegment(const QString& token)
{
    // The raw token is checked before it is encoded: "a/b", ".." and an empty token all give no
    // value, which the caller has to handle.
    if (token.isEmpty() || token == "." || token == ".." || token.contains('/') || token.contains('\\'))
        return std::nullopt;
    return ApiRequest::segment(token);
}

QString TeamInviteRequests::answerData(bool accepted)
{
    return accepted ? R"({"invitation_status": "accept"})" : R"({"invitation_status": "decline"})";
}

void TeamInviteRequests::answered(const std::shared_ptr<TKD::Zaz::ZazChat>& chat, tkd_zaz_msg* message,
                                  bool accepted)
{
    // A null chat or message makes this a silent no-op, so the answer is then not recorded.
    if (chat && message) chat->setMUD(message, answerData(accepted));
}

void TeamInviteRequests::warn(TKD::UiContext& ctx, const QString& text, const QString& title)
{
    TallikWarningDialog::Options o;
    o.action = "Ok";
    TallikWarningDialog::show(ctx, text, title, o);
}

} // namespace Tallik::Notifications

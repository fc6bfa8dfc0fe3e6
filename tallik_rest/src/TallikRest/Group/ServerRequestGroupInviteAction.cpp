#include "TallikRest/Group/ServerRequestGroupInviteAction.h"

#include "TallikRest/Group/GroupInvite.h"

namespace TallikRest::Group {

ServerRequestGroupInviteAction::ServerRequestGroupInviteAction(TKD::UiContext& ctx, AccessToken token,
                                                               const QString& inviteId,
                                                               std::optional<int64_t> personaId)
    : ApiRequest(ctx, "tallik/invites/" + ApiRequest::segment(inviteId), std::move(token), personaId)
{}

std::shared_ptr<ServerRequestGroupInviteAction> ServerRequestGroupInviteAction::createRequest(
    TKD::UiContext& ctx, AccessToken token, const QString& inviteId, std::optional<int64_t> personaId)
{
    return std::make_shared<ServerRequestGroupInviteAction>(ctx, std::move(token), inviteId, personaId);
}

Completion<bool>::Ptr ServerRequestGroupInviteAction::push(int status)
{
    ServerRequestParams p = params();
    p.body["confirmation_status"] = GroupInvite::statusWord(status).toStdString();
    return call(std::move(p), Performs::putForm(m_ctx), [](const Json&) { return true; });
}

} // namespace TallikRest::Group

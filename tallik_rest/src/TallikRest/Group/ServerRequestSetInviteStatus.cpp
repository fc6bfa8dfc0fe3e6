#include "TallikRest/Group/ServerRequestSetInviteStatus.h"

#include "TKD/UiContext.h"
#include "TallikRest/Group/GroupAnswer.h"

namespace TallikRest::Group {

ServerRequestSetInviteStatus::ServerRequestSetInviteStatus(TKD::UiContext& ctx, AccessToken token,
                                                           const QString& inviteId, std::optional<int64_t> personaId)
    : ApiRequest(ctx, "tallik/invites/" + ApiRequest::segment(inviteId), std::move(token), personaId)
{}

std::shared_ptr<ServerRequestSetInviteStatus> ServerRequestSetInviteStatus::createRequest(
    TKD::UiContext& ctx, AccessToken token, const QString& inviteId, std::optional<int64_t> personaId)
{
    return std::make_shared<ServerRequestSetInviteStatus>(ctx, std::move(token), inviteId, personaId);
}

Completion<GroupInvite>::Ptr ServerRequestSetInviteStatus::push(int status)
{
    ServerRequestParams p = params();
    p.body["confirmation_status"] = GroupInvite::statusWord(status).toStdString();
    TKD::UiContext& ctx = m_ctx;
    return call(std::move(p), Performs::putForm(ctx), [&ctx](const Json& answer) {
        return GroupInvite::fromJson(requiredObject(answer, "invite"),
                                     [&ctx](const QString& line) { ctx.log.error(line); });
    });
}

Completion<bool>::Ptr ServerRequestSetInviteStatus::delete_()
{
    return call(params(), Performs::del(m_ctx), [](const Json&) { return true; });
}

} // namespace TallikRest::Group

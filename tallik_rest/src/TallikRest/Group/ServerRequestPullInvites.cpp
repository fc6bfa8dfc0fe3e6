#include "TallikRest/Group/ServerRequestPullInvites.h"

#include "TKD/UiContext.h"

namespace TallikRest::Group {

ServerRequestPullInvites::ServerRequestPullInvites(TKD::UiContext& ctx, AccessToken token, const QString& groupId,
                                                   std::optional<int64_t> personaId)
    : ApiRequest(ctx, "tallik/groups/" + ApiRequest::segment(groupId) + "/invites", std::move(token), personaId)
{}

std::shared_ptr<ServerRequestPullInvites> ServerRequestPullInvites::createRequest(TKD::UiContext& ctx,
                                                                                  AccessToken token,
                                                                                  const QString& groupId,
                                                                                  std::optional<int64_t> personaId)
{
    return std::make_shared<ServerRequestPullInvites>(ctx, std::move(token), groupId, personaId);
}

Completion<Contacts::ServerApiPaginalResponse<GroupInvite>>::Ptr ServerRequestPullInvites::pullPendingInvites()
{
    ServerRequestParams p = params();
    p.params["offset"] = 0;
    p.params["limit"] = 10;
    p.params["confirmation_status"] = "pending";
    TKD::UiContext& ctx = m_ctx;
    return call(std::move(p), Performs::getWithQuery(ctx), [&ctx](const Json& answer) {
        return GroupInvite::readList(answer, "Failed to parse group invite: ", [&ctx](const QString& line) {
            ctx.log.error(line);
        });
    });
}

} // namespace TallikRest::Group

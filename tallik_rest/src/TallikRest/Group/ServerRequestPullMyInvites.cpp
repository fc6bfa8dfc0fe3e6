#include "TallikRest/Group/ServerRequestPullMyInvites.h"

#include "TKD/UiContext.h"

namespace TallikRest::Group {

ServerRequestPullMyInvites::ServerRequestPullMyInvites(TKD::UiContext& ctx, AccessToken token,
                                                       std::optional<int64_t> personaId)
    : ApiRequest(ctx, "tallik/invites", std::move(token), personaId)
{}

std::shared_ptr<ServerRequestPullMyInvites> ServerRequestPullMyInvites::createRequest(TKD::UiContext& ctx,
                                                                                      AccessToken token,
                                                                                      std::optional<int64_t> personaId)
{
    return std::make_shared<ServerRequestPullMyInvites>(ctx, std::move(token), personaId);
}

Completion<Contacts::ServerApiPaginalResponse<GroupInvite>>::Ptr ServerRequestPullMyInvites::pull(
    const QString& kind, const QString& ownSubscriptionId)
{
    ServerRequestParams p = params();
    p.params["offset"] = 0;
    p.params["limit"] = 1000;
    p.params["type"] = kind.toStdString();
    p.params["confirmation_status"] = "pending";
    TKD::UiContext& ctx = m_ctx;
    return call(std::move(p), Performs::getWithQuery(ctx), [&ctx, kind, ownSubscriptionId](const Json& answer) {
        const Contacts::ServerApiPaginalResponse<GroupInvite> all =
            GroupInvite::readList(answer,
                                  "Failed to parse invite: ", [&ctx](const QString& line) { ctx.log.error(line); });
        std::vector<GroupInvite> kept;
        for (const GroupInvite& i : all.items()) {
            const bool keep = kind == kInvitation ? i.originatorSubscriptionId != ownSubscriptionId
                              : kind == kRequest  ? i.group.type != Group::Community
                                                  : false;
            if (keep) kept.push_back(i);
        }
        return Contacts::ServerApiPaginalResponse<GroupInvite>(std::move(kept));
    });
}

} // namespace TallikRest::Group

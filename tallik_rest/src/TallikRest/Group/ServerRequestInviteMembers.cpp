#include "TallikRest/Group/ServerRequestInviteMembers.h"

namespace TallikRest::Group {

ServerRequestInviteMembers::ServerRequestInviteMembers(TKD::UiContext& ctx, AccessToken token, const QString& groupId,
                                                       std::optional<int64_t> personaId)
    : ApiRequest(ctx, "tallik/groups/" + ApiRequest::segment(groupId) + "/invites/bulk", std::move(token), personaId)
{}

std::shared_ptr<ServerRequestInviteMembers> ServerRequestInviteMembers::createRequest(TKD::UiContext& ctx,
                                                                                      AccessToken token,
                                                                                      const QString& groupId,
                                                                                      std::optional<int64_t> personaId)
{
    return std::make_shared<ServerRequestInviteMembers>(ctx, std::move(token), groupId, personaId);
}

Completion<bool>::Ptr ServerRequestInviteMembers::invite(const std::vector<QString>& subscriptionIds)
{
    ServerRequestParams p = params(true);
    if (!subscriptionIds.empty()) {
        Json invites = Json::array();
        for (const QString& id : subscriptionIds) invites.push_back({{"subscription_id", id.toStdString()}});
        p.body["invites"] = std::move(invites);
    }
    return call(std::move(p), Performs::postJson(m_ctx), [](const Json&) { return true; });
}

} // namespace TallikRest::Group

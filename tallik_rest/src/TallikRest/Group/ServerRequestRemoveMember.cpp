#include "TallikRest/Group/ServerRequestRemoveMember.h"

namespace TallikRest::Group {

ServerRequestRemoveMember::ServerRequestRemoveMember(TKD::UiContext& ctx, AccessToken token, const QString& groupId,
                                                     const QString& subscriptionId, std::optional<int64_t> personaId)
    : ApiRequest(ctx,
                 "tallik/groups/" + ApiRequest::segment(groupId) + "/subscriptions/" +
                     ApiRequest::segment(subscriptionId) + "/group_member",
                 std::move(token), personaId)
{}

std::shared_ptr<ServerRequestRemoveMember> ServerRequestRemoveMember::createRequest(TKD::UiContext& ctx,
                                                                                    AccessToken token,
                                                                                    const QString& groupId,
                                                                                    const QString& subscriptionId,
                                                                                    std::optional<int64_t> personaId)
{
    return std::make_shared<ServerRequestRemoveMember>(ctx, std::move(token), groupId, subscriptionId, personaId);
}

Completion<bool>::Ptr ServerRequestRemoveMember::delete_()
{
    return call(params(), Performs::del(m_ctx), [](const Json&) { return true; });
}

} // namespace TallikRest::Group

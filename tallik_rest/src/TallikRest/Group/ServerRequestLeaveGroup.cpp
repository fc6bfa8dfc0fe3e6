#include "TallikRest/Group/ServerRequestLeaveGroup.h"

namespace TallikRest::Group {

ServerRequestLeaveGroup::ServerRequestLeaveGroup(TKD::UiContext& ctx, AccessToken token, const QString& groupId,
                                                 std::optional<int64_t> personaId)
    : ApiRequest(ctx, "tallik/groups/" + ApiRequest::segment(groupId) + "/group_member", std::move(token), personaId)
{}

std::shared_ptr<ServerRequestLeaveGroup> ServerRequestLeaveGroup::createRequest(TKD::UiContext& ctx, AccessToken token,
                                                                                const QString& groupId,
                                                                                std::optional<int64_t> personaId)
{
    return std::make_shared<ServerRequestLeaveGroup>(ctx, std::move(token), groupId, personaId);
}

Completion<bool>::Ptr ServerRequestLeaveGroup::leave()
{
    return call(params(), Performs::del(m_ctx), [](const Json&) { return true; });
}

} // namespace TallikRest::Group

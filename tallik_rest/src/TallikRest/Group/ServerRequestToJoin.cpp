#include "TallikRest/Group/ServerRequestToJoin.h"

namespace TallikRest::Group {

ServerRequestToJoin::ServerRequestToJoin(TKD::UiContext& ctx, AccessToken token, const QString& groupId,
                                         std::optional<int64_t> personaId)
    : ApiRequest(ctx, "tallik/groups/" + ApiRequest::segment(groupId) + "/invites", std::move(token), personaId)
{}

std::shared_ptr<ServerRequestToJoin> ServerRequestToJoin::createRequest(TKD::UiContext& ctx, AccessToken token,
                                                                        const QString& groupId,
                                                                        std::optional<int64_t> personaId)
{
    return std::make_shared<ServerRequestToJoin>(ctx, std::move(token), groupId, personaId);
}

Completion<bool>::Ptr ServerRequestToJoin::send()
{
    return call(params(), Performs::postForm(m_ctx), [](const Json&) { return true; });
}

} // namespace TallikRest::Group

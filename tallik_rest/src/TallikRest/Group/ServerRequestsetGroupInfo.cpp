#include "TallikRest/Group/ServerRequestsetGroupInfo.h"

namespace TallikRest::Group {

ServerRequestsetGroupInfo::ServerRequestsetGroupInfo(TKD::UiContext& ctx, AccessToken token,
                                                     const QString& groupSubscriptionId,
                                                     std::optional<int64_t> personaId)
    : ApiRequest(ctx, "tallik/subscriptions/" + ApiRequest::segment(groupSubscriptionId) + "/group", std::move(token),
                 personaId)
{}

std::shared_ptr<ServerRequestsetGroupInfo> ServerRequestsetGroupInfo::createRequest(TKD::UiContext& ctx,
                                                                                    AccessToken token,
                                                                                    const QString& groupSubscriptionId,
                                                                                    std::optional<int64_t> personaId)
{
    return std::make_shared<ServerRequestsetGroupInfo>(ctx, std::move(token), groupSubscriptionId, personaId);
}

Completion<bool>::Ptr ServerRequestsetGroupInfo::remove()
{
    return call(params(), Performs::del(m_ctx), [](const Json&) { return true; });
}

} // namespace TallikRest::Group

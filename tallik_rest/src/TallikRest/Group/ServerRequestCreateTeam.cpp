#include "TallikRest/Group/ServerRequestCreateTeam.h"

#include "TallikRest/Contacts/ContactMessenger.h"
#include "TallikRest/Group/GroupAnswer.h"

namespace TallikRest::Group {

ServerRequestCreateTeam::ServerRequestCreateTeam(TKD::UiContext& ctx, AccessToken token,
                                                 std::optional<int64_t> personaId)
    : ApiRequest(ctx, "tallik/groups", std::move(token), personaId)
{}

std::shared_ptr<ServerRequestCreateTeam> ServerRequestCreateTeam::createRequest(TKD::UiContext& ctx, AccessToken token,
                                                                                std::optional<int64_t> personaId)
{
    return std::make_shared<ServerRequestCreateTeam>(ctx, std::move(token), personaId);
}

Json ServerRequestCreateTeam::body(const std::optional<QString>& avatarUrl, const QString& description,
                                   const QString& name, const std::vector<TKD::Zaz::ZazSocialIdInfo>& socialIds)
{
    Json body = Json::object();
    body["name"] = name.toStdString();
    if (avatarUrl) body["avatar"] = {{"url", avatarUrl->toStdString()}};
    body["description"] = description.toStdString();
    body["deny_search_by_name"] = "off";
    if (!socialIds.empty()) body["messengers"] = Contacts::ContactMessenger::listOf(socialIds);
    return body;
}

Completion<Group>::Ptr ServerRequestCreateTeam::create(const std::optional<QString>& avatarUrl,
                                                       const QString& description, const QString& name,
                                                       const std::vector<TKD::Zaz::ZazSocialIdInfo>& socialIds)
{
    ServerRequestParams p = params(true);
    p.body = body(avatarUrl, description, name, socialIds);
    return call(std::move(p), Performs::postJson(m_ctx),
                [](const Json& answer) { return Group::fromJson(requiredObject(answer, "group")); });
}

} // namespace TallikRest::Group

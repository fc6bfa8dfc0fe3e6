#pragma once
// TallikRest::Group::ServerRequestCreateTeam: creates a group (team). Thread: its UI thread.
#include "TallikRest/ApiRequest.h"
#include "TKD/Zaz/ZazContactInfo.h"
#include "TallikRest/Group/Group.h"

#include <vector>

#include <memory>
#include <optional>

namespace TallikRest::Group {

class ServerRequestCreateTeam : public ApiRequest {
public:
    ServerRequestCreateTeam(TKD::UiContext& ctx, AccessToken token, std::optional<int64_t> personaId);
    static std::shared_ptr<ServerRequestCreateTeam> createRequest(TKD::UiContext& ctx, AccessToken token,
                                                                  std::optional<int64_t> personaId);

    // POST with body(…): the answer's "group".
    Completion<Group>::Ptr create(const std::optional<QString>& avatarUrl, const QString& description,
                                  const QString& name, const std::vector<TKD::Zaz::ZazSocialIdInfo>& socialIds);
    // Keys in order: "name", "avatar" {"url"} when given, "description", "deny_search_by_name" "off",
    // "messengers" when there are social ids.
    static Json body(const std::optional<QString>& avatarUrl, const QString& description, const QString& name,
                     const std::vector<TKD::Zaz::ZazSocialIdInfo>& socialIds);
};

} // namespace TallikRest::Group

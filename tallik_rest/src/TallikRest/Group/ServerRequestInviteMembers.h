#pragma once
// TallikRest::Group::ServerRequestInviteMembers: invites service users to a group at once. Thread: its UI thread.
#include "TallikRest/ApiRequest.h"

#include <QString>

#include <vector>

#include <memory>
#include <optional>

namespace TallikRest::Group {

class ServerRequestInviteMembers : public ApiRequest {
public:
    ServerRequestInviteMembers(TKD::UiContext& ctx, AccessToken token, const QString& groupId,
                               std::optional<int64_t> personaId);
    static std::shared_ptr<ServerRequestInviteMembers> createRequest(TKD::UiContext& ctx, AccessToken token,
                                                                     const QString& groupId,
                                                                     std::optional<int64_t> personaId);

    // POST {"invites": [{"subscription_id": id}, …]} in order; {} for nobody. true once accepted.
    Completion<bool>::Ptr invite(const std::vector<QString>& subscriptionIds);
};

} // namespace TallikRest::Group

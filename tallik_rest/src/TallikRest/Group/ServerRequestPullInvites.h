#pragma once
// TallikRest::Group::ServerRequestPullInvites: a group's pending invitations and join requests. Thread: its UI thread.
#include "TallikRest/ApiRequest.h"
#include "TallikRest/Contacts/ServerApiPaginalResponse.h"
#include "TallikRest/Group/GroupInvite.h"

#include <memory>
#include <optional>

namespace TallikRest::Group {

class ServerRequestPullInvites : public ApiRequest {
public:
    ServerRequestPullInvites(TKD::UiContext& ctx, AccessToken token, const QString& groupId,
                             std::optional<int64_t> personaId);
    static std::shared_ptr<ServerRequestPullInvites> createRequest(TKD::UiContext& ctx, AccessToken token,
                                                                   const QString& groupId,
                                                                   std::optional<int64_t> personaId);

    // GET with "offset" 0, "limit" 10, "confirmation_status" "pending": the first ten, no further page.
    Completion<Contacts::ServerApiPaginalResponse<GroupInvite>>::Ptr pullPendingInvites();
};

} // namespace TallikRest::Group

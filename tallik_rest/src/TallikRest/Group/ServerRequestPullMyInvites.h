#pragma once
// TallikRest::Group::ServerRequestPullMyInvites: the user's own pending invitations or join requests.
// Thread: its UI thread.
#include "TallikRest/ApiRequest.h"
#include "TallikRest/Contacts/ServerApiPaginalResponse.h"
#include "TallikRest/Group/GroupInvite.h"

#include <memory>
#include <optional>

namespace TallikRest::Group {

class ServerRequestPullMyInvites : public ApiRequest {
public:
    ServerRequestPullMyInvites(TKD::UiContext& ctx, AccessToken token, std::optional<int64_t> personaId);
    static std::shared_ptr<ServerRequestPullMyInvites> createRequest(TKD::UiContext& ctx, AccessToken token,
                                                                     std::optional<int64_t> personaId);

    static inline const QString kRequest = QStringLiteral("request");
    static inline const QString kInvitation = QStringLiteral("invitation");

    // GET with "offset" 0, "limit" 1000, "type" kind, "confirmation_status" "pending". Kept: for
    // kInvitation those the user (ownSubscriptionId) did not send, for kRequest those to groups that
    // are not community groups; any other kind keeps nothing.
    Completion<Contacts::ServerApiPaginalResponse<GroupInvite>>::Ptr pull(const QString& kind,
                                                                          const QString& ownSubscriptionId);
};

} // namespace TallikRest::Group

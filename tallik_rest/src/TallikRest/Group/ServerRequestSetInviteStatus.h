#pragma once
// TallikRest::Group::ServerRequestSetInviteStatus: sets the status of an invitation, or deletes it.
// Thread: its UI thread.
#include "TallikRest/ApiRequest.h"
#include "TallikRest/Group/GroupInvite.h"

#include <memory>
#include <optional>

namespace TallikRest::Group {

class ServerRequestSetInviteStatus : public ApiRequest {
public:
    ServerRequestSetInviteStatus(TKD::UiContext& ctx, AccessToken token, const QString& inviteId,
                                 std::optional<int64_t> personaId);
    static std::shared_ptr<ServerRequestSetInviteStatus> createRequest(TKD::UiContext& ctx, AccessToken token,
                                                                       const QString& inviteId,
                                                                       std::optional<int64_t> personaId);

    // PUT the form field "confirmation_status" = the status word: the answer's "invite".
    Completion<GroupInvite>::Ptr push(int status);
    // DELETE: true once accepted.
    Completion<bool>::Ptr delete_();
};

} // namespace TallikRest::Group

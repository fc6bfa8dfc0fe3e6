#pragma once
// TallikRest::Group::ServerRequestGroupInviteAction: answers an invitation or join request. Thread: its UI thread.
#include "TallikRest/ApiRequest.h"

#include <QString>

#include <memory>
#include <optional>

namespace TallikRest::Group {

class ServerRequestGroupInviteAction : public ApiRequest {
public:
    ServerRequestGroupInviteAction(TKD::UiContext& ctx, AccessToken token, const QString& inviteId,
                                   std::optional<int64_t> personaId);
    static std::shared_ptr<ServerRequestGroupInviteAction> createRequest(TKD::UiContext& ctx, AccessToken token,
                                                                         const QString& inviteId,
                                                                         std::optional<int64_t> personaId);

    // PUT the form field "confirmation_status" = the status word: true once accepted.
    Completion<bool>::Ptr push(int status);
};

} // namespace TallikRest::Group

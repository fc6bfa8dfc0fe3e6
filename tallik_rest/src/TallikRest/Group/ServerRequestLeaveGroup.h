#pragma once
// TallikRest::Group::ServerRequestLeaveGroup: the user leaves a group. Thread: its UI thread.
#include "TallikRest/ApiRequest.h"

#include <QString>

#include <memory>
#include <optional>

namespace TallikRest::Group {

class ServerRequestLeaveGroup : public ApiRequest {
public:
    ServerRequestLeaveGroup(TKD::UiContext& ctx, AccessToken token, const QString& groupId,
                            std::optional<int64_t> personaId);
    static std::shared_ptr<ServerRequestLeaveGroup> createRequest(TKD::UiContext& ctx, AccessToken token,
                                                                  const QString& groupId,
                                                                  std::optional<int64_t> personaId);

    // DELETE: true once accepted.
    Completion<bool>::Ptr leave();
};

} // namespace TallikRest::Group

#pragma once
// TallikRest::Group::ServerRequestToJoin: asks to join a group. Thread: its UI thread.
#include "TallikRest/ApiRequest.h"

#include <QString>

#include <memory>
#include <optional>

namespace TallikRest::Group {

class ServerRequestToJoin : public ApiRequest {
public:
    ServerRequestToJoin(TKD::UiContext& ctx, AccessToken token, const QString& groupId,
                        std::optional<int64_t> personaId);
    static std::shared_ptr<ServerRequestToJoin> createRequest(TKD::UiContext& ctx, AccessToken token,
                                                              const QString& groupId, std::optional<int64_t> personaId);

    // POST a form without fields: true once accepted.
    Completion<bool>::Ptr send();
};

} // namespace TallikRest::Group

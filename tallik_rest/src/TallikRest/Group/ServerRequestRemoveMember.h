#pragma once
// TallikRest::Group::ServerRequestRemoveMember: removes a member from a group. Thread: its UI thread.
#include "TallikRest/ApiRequest.h"

#include <QString>

#include <memory>
#include <optional>

namespace TallikRest::Group {

class ServerRequestRemoveMember : public ApiRequest {
public:
    ServerRequestRemoveMember(TKD::UiContext& ctx, AccessToken token, const QString& groupId,
                              const QString& subscriptionId, std::optional<int64_t> personaId);
    static std::shared_ptr<ServerRequestRemoveMember> createRequest(TKD::UiContext& ctx, AccessToken token,
                                                                    const QString& groupId,
                                                                    const QString& subscriptionId,
                                                                    std::optional<int64_t> personaId);

    // DELETE: true once accepted.
    Completion<bool>::Ptr delete_();
};

} // namespace TallikRest::Group

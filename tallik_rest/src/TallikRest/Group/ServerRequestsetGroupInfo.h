#pragma once
// TallikRest::Group::ServerRequestsetGroupInfo: removes a group by its subscription. Thread: its UI thread.
#include "TallikRest/ApiRequest.h"

#include <QString>

#include <memory>
#include <optional>

namespace TallikRest::Group {

class ServerRequestsetGroupInfo : public ApiRequest {
public:
    ServerRequestsetGroupInfo(TKD::UiContext& ctx, AccessToken token, const QString& groupSubscriptionId,
                              std::optional<int64_t> personaId);
    static std::shared_ptr<ServerRequestsetGroupInfo> createRequest(TKD::UiContext& ctx, AccessToken token,
                                                                    const QString& groupSubscriptionId,
                                                                    std::optional<int64_t> personaId);

    // DELETE: true once accepted.
    Completion<bool>::Ptr remove();
};

} // namespace TallikRest::Group

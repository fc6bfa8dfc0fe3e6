#pragma once
// The one step of both Stripe checkout requests: POST a JSON body of one entry, read "url".
#include "TallikRest/ServerRequest.h"

#include <optional>

namespace TallikRest::Stripe::Detail {

Completion<std::optional<QString>>::Ptr postForUrl(ServerRequest& request, TKD::UiContext& ctx,
                                                   const AccessToken& token, const char* key, const QString& value);

} // namespace TallikRest::Stripe::Detail

#include "TKE/SharedConfig.h"

#include "JSON/Object.h"
#include "TKE/REST/RestUtil.h"

namespace TKE {

SharedConfig SharedConfig::parse(Utils::StrSlice body)
{
    JSON::Object root;
    REST::parseBody(root, body);
    const JSON::Object& config = root.safeObject("shared_config");
    const JSON::Text none;
    SharedConfig out;
    out.phoneAction = config.getString("phone_action", none).str();
    out.phone = config.getString("phone", none).str();
    out.subscriptionId = config.getString("subscription_id", none).str();
    out.targetSubscriptionId = config.getString("target_subscription_id", none).str();
    return out;
}

} // namespace TKE

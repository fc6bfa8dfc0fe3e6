#pragma once
// TKE::SharedConfig: a shared configuration of the web API as a link names it: the action and its
// three texts, read from the reply's member object "shared_config" (a missing member is empty).
#include "Utils/StrSlice.h"

#include <string>

namespace TKE {

struct SharedConfig {
    std::string phoneAction;          // "call", "chat", "videocall", "meet", "show_user_card"
    std::string phone;                // the number or address to call
    std::string subscriptionId;       // the peer of a private chat
    std::string targetSubscriptionId; // the subscription to call or whose card to show

    // Throws Exception when body is not a JSON object.
    static SharedConfig parse(Utils::StrSlice body);
};

} // namespace TKE

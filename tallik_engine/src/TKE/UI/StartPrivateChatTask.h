#pragma once
// TKE::UI::StartPrivateChatTask: opens the private chat with a peer given by its decimal
// subscription id. A text that is not all digits, passes 64 bits or names id 0 is logged and
// dropped.
#include "TKE/UI/UserSessionTask.h"

#include <string>

namespace TKE::UI {

class StartPrivateChatTask : public UserSessionTask {
public:
    explicit StartPrivateChatTask(std::string subscriptionId) : m_subscriptionId(std::move(subscriptionId)) {}

    void run() override;

    const std::string& subscriptionId() const noexcept { return m_subscriptionId; }

private:
    std::string m_subscriptionId;
};

} // namespace TKE::UI

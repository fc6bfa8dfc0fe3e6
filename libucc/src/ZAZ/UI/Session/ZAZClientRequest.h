#pragma once
// ZAZ::UI::ZAZClientRequest: a request whose reply is handled on one UI client (0 the main client,
// otherwise the second client's number).
#include "ZAZ/UI/Session/ZAZRequest.h"

#include <functional>

namespace ZAZ::UI {

class ZAZClientRequest : public ZAZRequest {
public:
    using Handler = std::function<void(NetClient&, uint32_t)>;

    ZAZClientRequest(const char* name, NetClient* netClient, UCP::PKT::BasePacket* packet, uint32_t clientNumber);
    ~ZAZClientRequest() override;

    // Runs handler on that client's UI thread while the client is still there.
    void postToUI(Handler handler);

    uint32_t clientNumber() const noexcept { return m_clientNumber; }

private:
    uint32_t m_clientNumber;
};

} // namespace ZAZ::UI

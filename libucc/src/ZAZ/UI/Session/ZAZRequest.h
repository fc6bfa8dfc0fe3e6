#pragma once
// ZAZ::UI::ZAZRequest: a session request tied to the network-side client, which it keeps alive.
// Thread: built anywhere; sent and answered on the session's network loop.
#include "RefObj.h"
#include "ZAZ/BaseRequest.h"

namespace ZAZ::UI {

class NetClient;

class ZAZRequest : public ZAZ::BaseRequest {
public:
    // Takes over the creator's packet reference; holds one NetClient reference.
    ZAZRequest(const char* name, NetClient* netClient, UCP::PKT::BasePacket* packet);
    ~ZAZRequest() override;

    NetClient* netClient() const noexcept { return m_netClient.get(); }

protected:
    RefObj::Ptr<NetClient> m_netClient;
};

} // namespace ZAZ::UI

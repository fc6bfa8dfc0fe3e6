#include "ZAZ/UI/Session/ZAZRequest.h"

#include "ZAZ/Client.h"
#include "ZAZ/UI/Session/NetClient.h"

namespace ZAZ::UI {

ZAZRequest::ZAZRequest(const char* name, NetClient* netClient, UCP::PKT::BasePacket* packet)
    : ZAZ::BaseRequest(name, netClient->session() ? netClient->session()->impl() : nullptr, packet),
      m_netClient(netClient)
{}

ZAZRequest::~ZAZRequest() = default;

} // namespace ZAZ::UI

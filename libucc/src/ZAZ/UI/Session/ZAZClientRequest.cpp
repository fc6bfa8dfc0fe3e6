#include "ZAZ/UI/Session/ZAZClientRequest.h"

#include "ZAZ/UI/Session/NetClient.h"

namespace ZAZ::UI {

ZAZClientRequest::ZAZClientRequest(const char* name, NetClient* netClient, UCP::PKT::BasePacket* packet,
                                   uint32_t clientNumber)
    : ZAZRequest(name, netClient, packet), m_clientNumber(clientNumber)
{}

ZAZClientRequest::~ZAZClientRequest() = default;

void ZAZClientRequest::postToUI(Handler handler)
{
    NetClient::Ptr nc = m_netClient;
    uint32_t number = m_clientNumber;
    nc->postToUI(number, [nc, number, handler = std::move(handler)] {
        if (nc->hasClient(number)) handler(*nc, number);
    });
}

} // namespace ZAZ::UI

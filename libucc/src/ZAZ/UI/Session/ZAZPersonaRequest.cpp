#include "ZAZ/UI/Session/ZAZPersonaRequest.h"

#include "UCP/PKT/BasePacket.h"
#include "ZAZ/UI/Session/BasePersona.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/Resolver.h"

namespace ZAZ::UI {

ZAZPersonaRequest::ZAZPersonaRequest(const char* name, BasePersona* persona, UCP::PKT::BasePacket* packet)
    : ZAZRequest(name, persona->netClient(), packet), m_persona(persona)
{}

ZAZPersonaRequest::~ZAZPersonaRequest() = default;

bool ZAZPersonaRequest::canSend()
{
    Resolver* resolver = m_netClient->needResolver(m_persona->uid());
    if (!resolver || !resolver->isActive()) return false;
    m_packet->orChannel(resolver->channel());
    return true;
}

void ZAZPersonaRequest::postToUI(Handler handler)
{
    NetClient::Ptr nc = m_netClient;
    BasePersona::Ptr persona = m_persona;
    uint32_t number = persona->clientId();
    nc->postToUI(number, [nc, persona, number, handler = std::move(handler)] {
        if (nc->hasClient(number)) handler(*persona);
    });
}

} // namespace ZAZ::UI

#pragma once
// ZAZ::UI::CntRequestToConnectAction: asks the contact's user to connect (command 10); the address-book
// record shows the request as sent (confirmation 1) meanwhile.
#include "ZAZ/UI/Contacts/AContactAction.h"
#include "ZAZ/UI/Contacts/ContactCommand.h"

namespace ZAZ::UI {

class CntRequestToConnectAction : public AContactAction {
public:
    static constexpr uint16_t kCommand = wire(ContactCommand::RequestToConnect);

    CntRequestToConnectAction(AContact* contact, AContactsList* list, NetClient* client, uint32_t channel);

    void applyTo(ContactInfo& record) override;
    UCP::PKT::KVPacket* makePacket(uint32_t personaChannel) const override;

};

} // namespace ZAZ::UI

#pragma once
// ZAZ::UI::CntDelAction: removes the contact from the address book (command 8). Absorbs every later action;
// its completion removes the entry from the list.
#include "ZAZ/UI/Contacts/AContactAction.h"
#include "ZAZ/UI/Contacts/ContactCommand.h"

namespace ZAZ::UI {

class CntDelAction : public AContactAction {
public:
    static constexpr uint16_t kCommand = wire(ContactCommand::Delete);

    CntDelAction(AContact* contact, AContactsList* list, NetClient* client, uint32_t channel);

    bool consume(AContactAction*) override { return true; }
    UCP::PKT::KVPacket* makePacket(uint32_t personaChannel) const override;
    void onDone() override;
    void onRefused() override;

};

} // namespace ZAZ::UI

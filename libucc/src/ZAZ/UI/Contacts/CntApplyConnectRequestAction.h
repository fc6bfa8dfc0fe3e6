#pragma once
// ZAZ::UI::CntApplyConnectRequestAction: accepts or declines a user's request to connect (command 11 with
// the user id, flags 1 to accept).
#include "ZAZ/UI/Contacts/AContactAction.h"
#include "ZAZ/UI/Contacts/ContactCommand.h"

namespace ZAZ::UI {

class CntApplyConnectRequestAction : public AContactAction {
public:
    static constexpr uint16_t kCommand = wire(ContactCommand::ApplyConnectRequest);

    CntApplyConnectRequestAction(AContact* contact, AContactsList* list, NetClient* client, uint32_t channel,
                                 bool accept);

    UCP::PKT::KVPacket* makePacket(uint32_t personaChannel) const override;


private:
    uint64_t m_userId;
    bool m_accept;
};

} // namespace ZAZ::UI

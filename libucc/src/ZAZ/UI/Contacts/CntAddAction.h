#pragma once
// ZAZ::UI::CntAddAction: adds a user (by user id) or a new entry (from the contact's record) to the address
// book (command 7); the reply gives the entry its id (key 4). A refusal keeps it first in the queue,
// sent again at the next ready.
#include "ZAZ/UI/Contacts/AContactAction.h"
#include "ZAZ/UI/Contacts/ContactCommand.h"

namespace ZAZ::UI {

class CntAddAction : public AContactAction {
public:
    static constexpr uint16_t kCommand = wire(ContactCommand::Add);
    static constexpr uint32_t kKeyNewId = 4;

    CntAddAction(AContact* contact, AContactsList* list, NetClient* client, uint32_t channel, bool byUser);

    bool consume(AContactAction* other) override;
    UCP::PKT::KVPacket* makePacket(uint32_t personaChannel) const override;
    void readReply(const UCP::PKT::KVPacket& packet) override;
    void onReply() override;
    void onRefused() override;
    void completedWithId(uint64_t id);
    bool byUser() const noexcept { return m_byUser; }


private:
    uint64_t m_newId = 0;
    bool m_byUser;
};

} // namespace ZAZ::UI

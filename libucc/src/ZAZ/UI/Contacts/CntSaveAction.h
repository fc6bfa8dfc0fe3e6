#pragma once
// ZAZ::UI::CntSaveAction: saves a new address-book record of the contact (command 9). The record shows
// at once and replaces incoming ones while it waits; a later save replaces it.
#include "ZAZ/UI/Contacts/AContactAction.h"
#include "ZAZ/UI/Contacts/ContactCommand.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"

namespace ZAZ::UI {

class CntSaveAction : public AContactAction {
public:
    static constexpr uint16_t kCommand = wire(ContactCommand::Save);

    CntSaveAction(AContact* contact, AContactsList* list, NetClient* client, uint32_t channel);

    // Holds the record and copies it into the contact's address-book record (without its id).
    void setRecord(ContactInfo* record);
    const ContactInfo* record() const noexcept { return m_record.get(); }
    void applyTo(ContactInfo& record) override;
    bool consume(AContactAction* other) override;
    void start() override;
    UCP::PKT::KVPacket* makePacket(uint32_t personaChannel) const override;


private:
    ContactInfo::Ptr m_record;
};

} // namespace ZAZ::UI

#pragma once
// ZAZ::UI::CntFavoriteAction: makes the contact a favourite (command 5) or clears it (6). Shows the
// value at once and absorbs later favourite actions, taking over their value.
#include "ZAZ/UI/Contacts/AContactAction.h"
#include "ZAZ/UI/Contacts/ContactCommand.h"

namespace ZAZ::UI {

class CntFavoriteAction : public AContactAction {
public:
    static constexpr uint16_t kSet = wire(ContactCommand::SetFavorite);
    static constexpr uint16_t kClear = wire(ContactCommand::ClearFavorite);

    CntFavoriteAction(AContact* contact, AContactsList* list, NetClient* client, uint32_t channel);

    void setFavorite(bool favorite);
    bool favorite() const noexcept { return m_favorite; }
    void applyTo(ContactInfo& record) override;
    bool consume(AContactAction* other) override;
    UCP::PKT::KVPacket* makePacket(uint32_t personaChannel) const override;


private:
    bool m_favorite = false;
};

} // namespace ZAZ::UI

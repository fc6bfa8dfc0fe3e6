#pragma once
// Tallik::Chat::Messages::SharedContactMessage: the bubble item of shared contacts: a card per
// shared service contact, then a card per attached contact file, in rows that wrap; the message's
// text below them unless the metadata says it has none; "Removed" when nothing is left to show.
#include "Tallik/Chat/Messages/GroupMessage.h"

namespace Tallik::Chat::Messages {

class SharedContactWidget;

class SharedContactMessage : public GroupMessage {
public:
    static constexpr double kCardGap = 8;

    using GroupMessage::GroupMessage;
    std::unique_ptr<Elements::Element> createContent() override;

    // The cards of the last build, in order.
    const std::vector<SharedContactWidget*>& cards() const { return m_cards; }
    // The click of a service contact's card.
    void openServiceContact(uint64_t userId) const;

private:
    std::vector<SharedContactWidget*> m_cards;
    // Each card's hover and press by its place: a rebuilt row keeps them.
    std::vector<std::shared_ptr<Widgets::PointerState>> m_cardStates;
};

} // namespace Tallik::Chat::Messages

#pragma once
// ZAZ::UI::ContactAction: one contact action of the family, built from its row (ContactActionRows.h).
// What every action does the same way lives here: its name, the contact command it sends (the row's
// command, entry id, room and entries), and which queued actions it absorbs. What a row does apart
// (what it shows on incoming records, how it completes or takes a refusal) is the row's hook; a
// hook left to its default does what AContactAction does. The rows are the aliases in ContactActions.h.
#include "ZAZ/UI/Contacts/AContactAction.h"
#include "ZAZ/UI/Contacts/ContactActionRequest.h"
#include "ZAZ/UI/Contacts/ContactActionRows.h"

#include <utility>

namespace ZAZ::UI {

template <class Row>
class ContactAction final : public AContactAction, public Row {
public:
    static constexpr const char* kName = Row::kName;
    static constexpr const char* kRequestName = Row::kRequestName;
    using Request = ContactActionRequest<Row>;

    // args go to the row: what the action is made with besides its contact.
    template <class... Args>
    ContactAction(AContact* contact, AContactsList* list, NetClient* client, uint32_t channel, Args&&... args)
        : AContactAction(kName, contact, list, client, channel), Row(contact, std::forward<Args>(args)...)
    {}

    void applyPending(ContactInfo& record) override { Row::show(record); }
    bool absorb(AContactAction* other) override
    {
        if constexpr (Row::kAbsorbs == ContactRow::Absorbs::Every) {
            return true;
        } else if constexpr (Row::kAbsorbs == ContactRow::Absorbs::Same) {
            auto* same = dynamic_cast<ContactAction*>(other);
            if (!same) return false;
            Row::absorb(static_cast<const Row&>(*same));
            return true;
        } else {
            return false;
        }
    }
    void start() override
    {
        Row::starting(*this);
        AContactAction::start();
    }
    UCP::PKT::KVPacket* makePacket(uint32_t personaChannel) const override
    {
        if (!Row::canSend(m_contact)) return nullptr;
        UCP::PKT::KVPacket* packet = command(wire(commandOf()), Row::entryId(m_contact), personaChannel, Row::kRoom);
        Row::write(m_contact, *packet);
        return packet;
    }
    const char* requestName() const override { return kRequestName; }
    CntActionRequest* makeRequest(UCP::PKT::KVPacket* packet) override { return new Request(m_client, packet, this); }
    void readReply(const UCP::PKT::KVPacket& packet) override { Row::read(packet); }
    void onReply() override { Row::replied(*this); }
    void onRefused() override { Row::refused(*this); }
    void onDone() override { Row::done(*this); }

private:
    ContactCommand commandOf() const
    {
        if constexpr (requires(const Row& r) { r.command(); })
            return Row::command();
        else
            return Row::kCommand;
    }
};

} // namespace ZAZ::UI

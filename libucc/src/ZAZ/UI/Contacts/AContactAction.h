#pragma once
// ZAZ::UI::AContactAction: one change of a contact (add, save, delete, favourite, connect) queued on
// the contact and run one at a time. A started action sends one contact command; its reply (or
// refusal) completes it on the UI thread, which starts the contact's next action. While waiting it
// keeps its change visible on incoming address-book records and may absorb a later action.
// Counted; the UI thread (the request reads its reply on the network loop).
#include "RefObj.h"

#include <cstdint>

namespace UCP::PKT {
class KVPacket;
}

namespace ZAZ::UI {

class AContact;
class AContactsList;
class CntActionRequest;
class ContactInfo;
class NetClient;

class AContactAction : public RefObj {
public:
    using Ptr = RefObj::Ptr<AContactAction>;

    AContactAction(const char* name, AContact* contact, uint32_t channel) noexcept
        : name(name), m_contact(contact), m_channel(channel)
    {}
    // Made by the contact list: holds a reference of the client and links back to the list while
    // the contact is linked (the list cancels its contacts' actions before it goes).
    AContactAction(const char* name, AContact* contact, AContactsList* list, NetClient* client, uint32_t channel);
    ~AContactAction() override;

    // Shown an incoming address-book record; may change it.
    virtual void applyPending(ContactInfo& /*record*/) {}
    // Whether this queued action absorbs a newly added one.
    virtual bool absorb(AContactAction* /*other*/) { return false; }
    // Sends the action's command; it completes through onReply or onRefused.
    virtual void start();
    virtual void cancel();

    // The command packet with the persona's protocol channel in the flags' top byte; null for none.
    virtual UCP::PKT::KVPacket* makePacket(uint32_t personaChannel) const;
    virtual const char* requestName() const { return name; }
    // The request that carries packet (taken over) for this action.
    virtual CntActionRequest* makeRequest(UCP::PKT::KVPacket* packet);
    // On the network loop: reads what the reply carries for the action.
    virtual void readReply(const UCP::PKT::KVPacket& /*packet*/) {}
    // On the UI thread: the service answered, or refused.
    virtual void onReply() { onDone(); }
    virtual void onRefused();
    virtual void onDone();

    // The protocol channel of the persona owning the contact; 0 when unknown.
    uint32_t personaChannel() const;
    AContact* contact() const noexcept { return m_contact; }
    uint32_t channel() const noexcept { return m_channel; }
    NetClient* client() const noexcept { return m_client; }
    AContactsList* list() const noexcept { return m_list; }
    // Lets go of the contact and the list without the cancel's log, for a completion that removes them.
    void detach() noexcept
    {
        m_contact = nullptr;
        m_list = nullptr;
    }
    // The refused change stays local only: the list asks the service for its whole state again.
    void resyncAfterRefusal();

    const char* const name;
    // The next queued action of the contact (the contact holds its reference).
    AContactAction* next = nullptr;

protected:
    // A contact command with the channel in the flags' top byte and room for entries.
    static UCP::PKT::KVPacket* command(uint16_t code, uint64_t id, uint32_t personaChannel, uint32_t room = 0);
    bool clientReady() const;

    AContact* m_contact;
    AContactsList* m_list = nullptr;
    NetClient* m_client = nullptr;
    uint32_t m_channel;
};

} // namespace ZAZ::UI

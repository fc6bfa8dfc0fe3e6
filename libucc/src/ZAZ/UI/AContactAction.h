#pragma once
// ZAZ::UI::AContactAction: one change of a contact (add, save, delete, favourite, connect) queued on
// the contact and run one at a time. The actions themselves are filled in by the contacts stage.
// Counted; the UI thread.
#include "RefObj.h"

namespace ZAZ::UI {

class AContact;
class ContactInfo;

class AContactAction : public RefObj {
public:
    using Ptr = RefObj::Ptr<AContactAction>;

    AContactAction(const char* name, AContact* contact, uint32_t channel) noexcept
        : name(name), m_contact(contact), m_channel(channel)
    {
    }

    // Shown an incoming address-book record; may change it.
    virtual void applyTo(ContactInfo& /*record*/) {}
    // Whether this queued action absorbs a newly added one.
    virtual bool consume(AContactAction* /*other*/) { return false; }
    // Starts the action; it completes through AContact::runNextAction.
    virtual void start() {}
    virtual void cancel() {}

    AContact* contact() const noexcept { return m_contact; }
    uint32_t channel() const noexcept { return m_channel; }

    const char* const name;
    // The next queued action of the contact (the contact holds its reference).
    AContactAction* next = nullptr;

protected:
    AContact* m_contact;
    uint32_t m_channel;
};

} // namespace ZAZ::UI

#pragma once
// ZAZ::UI::ContactInfoTask: a resolver task carrying the contact records of a contacts packet to
// the persona's contact list. The records are read here; applying them is filled in by the contacts
// stage. The reader checks every entry and throws the cursor's Exception on a malformed one.
#include "ZAZ/UI/ContactInfo.h"
#include "ZAZ/UI/ResolvTask.h"

#include <cstdint>
#include <vector>

namespace UCP::PKT {
class KVPacket;
}

namespace ZAZ::UI {

class ContactInfoTask : public ResolvTask {
public:
    ContactInfoTask(uint64_t version, uint32_t client2, bool last);

    // Every top-level group of the packet becomes one contact record.
    void readPacket(const UCP::PKT::KVPacket& packet);
    bool isReady(Resolver& resolver) override { (void)resolver; return true; }
    std::string taskName() const override { return "ContactInfo"; }

    const std::vector<ContactInfo::Ptr>& contacts() const noexcept { return m_contacts; }

protected:
    std::vector<ContactInfo::Ptr> m_contacts;
    uint64_t m_version;
    uint32_t m_client2;
    bool m_last;
};

} // namespace ZAZ::UI

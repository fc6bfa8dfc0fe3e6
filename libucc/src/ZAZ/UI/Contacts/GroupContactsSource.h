#pragma once
// ZAZ::UI::GroupContactsSource: the members of a roster group the persona does not belong to, loaded
// from the service once (asked again at each client-ready until a load completed). Holds one
// reference of each contact; does not follow the list's later changes.
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/UI/Contacts/ContactsSource.h"

#include <vector>

namespace ZAZ::UI {

class GroupContactsSource : public ContactsSource {
public:
    using Records = std::vector<RefObj::Ptr<ContactInfo>>;

    GroupContactsSource(NetClient* client, AContactsFilter* filter, uint64_t personaUid, uint32_t channel,
                        uint64_t groupId)
        : ContactsSource(client, filter, personaUid, channel), m_groupId(groupId)
    {}

    void attach() override;
    void onClientReady() override;
    bool isReady() override { return m_completed; }
    const ContactsArray& contacts() override { return m_contacts; }
    // The records of the load's last reply.
    void onContactsLoaded(const Records& records);

    uint64_t groupId() const noexcept { return m_groupId; }

protected:
    // Sends the group's load request.
    virtual void sendLoad();

private:
    ContactsArray m_contacts;
    uint64_t m_groupId;
    bool m_completed = false;
};

} // namespace ZAZ::UI

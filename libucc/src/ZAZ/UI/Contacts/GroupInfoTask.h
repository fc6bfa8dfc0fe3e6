#pragma once
// ZAZ::UI::GroupInfoTask: a roster group's info pushed by the service, applied to the persona's
// users list on the main client and, with its own copy of the record, on the second client.
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/UI/Session/ResolvTask.h"

#include <cstdint>

namespace ZAZ::UI {

class GroupInfoTask : public ResolvTask {
public:
    // Takes a reference of the record; owner is null when the push named none (the known one stays).
    GroupInfoTask(uint64_t groupId, const uint64_t* owner, ContactInfo* record);
    ~GroupInfoTask() override;

    bool isReady(Resolver& resolver) override;
    void ui_exec(NetClient& netClient, uint64_t ownerId) override;
    void ui2_exec(NetClient& netClient, uint64_t ownerId) override;
    // Keeps the group in the resolver, copies the record for a second client, schedules both steps.
    void scheduleUI(NetClient& netClient, Resolver& resolver) override;
    std::string taskName() const override;

    uint64_t groupId() const noexcept { return m_groupId; }
    uint64_t owner() const noexcept { return m_owner; }
    bool hasOwner() const noexcept { return m_hasOwner; }
    ContactInfo* record() const noexcept { return m_record.get(); }

private:
    uint64_t m_groupId;
    uint64_t m_owner;
    bool m_hasOwner;
    ContactInfo::Ptr m_record;
    ContactInfo::Ptr m_copy;
};

} // namespace ZAZ::UI

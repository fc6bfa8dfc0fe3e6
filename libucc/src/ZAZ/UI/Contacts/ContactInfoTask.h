#pragma once
// ZAZ::UI::ContactInfoTask: a resolver task carrying a contacts reply or push to the persona's
// contact list: records (93), the new version (13), the whole-book mark (103) and removed ids (104).
// It waits until the users the records name are resolved, then applies them on the UI side of its
// channel, and also on the second client's when mirrored. Only the last reply of a synchronisation
// ends it (stores the version, carries out pending removals). The reader throws the cursor's
// Exception on a malformed entry.
#include "ZAZ/UI/Contacts/PendingUsers.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/UI/Session/ResolvTask.h"

#include <cstdint>
#include <vector>

namespace UCP::PKT {
class KVCursor;
class KVPacket;
} // namespace UCP::PKT

namespace ZAZ::UI {

class AContactsList;

class ContactInfoTask : public ResolvTask {
public:
    enum Key : uint32_t { KeyContact = 93, KeyVersion = 13, KeyFull = 103, KeyRemoved = 104 };

    // last: the reply ends a synchronisation; channel: the client that owns the list (0 the main
    // client); mirror: a main-client task is applied by the second client too.
    ContactInfoTask(bool last, uint32_t channel, bool mirror);
    ~ContactInfoTask() override;

    void readPacket(const UCP::PKT::KVPacket& packet);
    // Reads the top-level entries from the cursor to its end.
    void readEntries(UCP::PKT::KVCursor& cursor);
    // Applies to the list: the full mark, the removals, the records, then the end of a sync.
    void apply(AContactsList& list);

    void requestObjects(Resolver& resolver) override;
    bool isReady(Resolver& resolver) override;
    void scheduleUI(NetClient& netClient, Resolver& resolver) override;
    void ui_exec(NetClient& netClient, uint64_t ownerId) override;
    void ui2_exec(NetClient& netClient, uint64_t ownerId) override;
    std::string taskName() const override { return "ContactInfoTask"; }

    const std::vector<ContactInfo::Ptr>& contacts() const noexcept { return m_contacts; }
    const std::vector<uint64_t>& removedIds() const noexcept { return m_removedIds; }
    uint64_t version() const noexcept { return m_version; }
    bool isFull() const noexcept { return m_full; }
    bool isLast() const noexcept { return m_last; }
    bool isMirror() const noexcept { return m_mirror; }
    uint32_t channel() const noexcept { return m_client2; }

protected:
    std::vector<ContactInfo::Ptr> m_contacts;
    std::vector<uint64_t> m_removedIds;
    PendingUsers m_pendingUsers;
    uint64_t m_version = 0;
    uint32_t m_client2;
    bool m_last;
    bool m_full = false;
    bool m_mirror = false;
};

} // namespace ZAZ::UI

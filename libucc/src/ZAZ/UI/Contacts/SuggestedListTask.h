#pragma once
// ZAZ::UI::SuggestedListTask: the persona task made from a pushed suggested-contacts packet: its
// version (the fixed part's id field) and user ids (key 152, eight bytes each). It waits until every
// listed user is resolved, then hands the list to the persona's contact list. The reader throws the
// cursor's Exception on a malformed entry.
#include "ZAZ/UI/Contacts/PendingUsers.h"
#include "ZAZ/UI/Session/PersonaTask.h"

#include <cstdint>
#include <vector>

namespace UCP::PKT {
class KVCursor;
class KVPacket;
} // namespace UCP::PKT

namespace ZAZ::UI {

class SuggestedListTask : public PersonaTask {
public:
    static constexpr uint32_t kKeyUids = 152;
    static constexpr uint32_t kVersionOffset = 24;

    SuggestedListTask() noexcept : PersonaTask("SuggestedListTask", false) {}

    virtual void readPacket(UCP::PKT::KVPacket* packet);
    void readEntries(UCP::PKT::KVCursor& cursor);
    void requestObjects(Resolver& resolver) override;
    bool isReady(Resolver& resolver) override;
    void ui_exec4Persona(BasePersona& persona) override;
    std::string taskName() const override { return "SuggestedListTask"; }

    void setVersion(uint64_t version) noexcept { m_version = version; }
    uint64_t version() const noexcept { return m_version; }
    const std::vector<uint64_t>& uids() const noexcept { return m_uids; }

protected:
    std::vector<uint64_t> m_uids;
    PendingUsers m_pendingUsers;
    uint64_t m_version = 0;
};

} // namespace ZAZ::UI

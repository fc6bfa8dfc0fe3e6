#pragma once
// ZAZ::UI::PendingUsers: the user records a resolver task waits for. The network loop only.
#include "ZAZ/UI/Contacts/ANetUserInfo.h"

#include <cstdint>
#include <vector>

namespace ZAZ::UI {

class Resolver;

class PendingUsers {
public:
    // Asks the resolver for the user (starting its resolution when new); keeps it while unresolved.
    void need(Resolver& resolver, uint64_t uid);
    // Drops the resolved ones; true when none is left.
    bool dropResolved();
    size_t size() const noexcept { return m_users.size(); }

private:
    std::vector<ANetUserInfo::Ptr> m_users;
};

} // namespace ZAZ::UI

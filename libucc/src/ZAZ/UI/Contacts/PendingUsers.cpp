#include "ZAZ/UI/Contacts/PendingUsers.h"

#include "ZAZ/UI/Session/Resolver.h"

namespace ZAZ::UI {

void PendingUsers::need(Resolver& resolver, uint64_t uid)
{
    ANetUserInfo* user = resolver.needUserInfo(uid);
    if (user && !user->isResolved()) m_users.emplace_back(user);
}

bool PendingUsers::dropResolved()
{
    for (size_t i = 0; i < m_users.size();) {
        if (m_users[i]->isResolved()) {
            m_users[i] = std::move(m_users.back());
            m_users.pop_back();
        } else {
            ++i;
        }
    }
    return m_users.empty();
}

} // namespace ZAZ::UI

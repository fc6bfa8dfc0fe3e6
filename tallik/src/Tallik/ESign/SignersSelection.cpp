/*
 * Collects who signs, either as a list in picking order or as one member per template role, and
 * turns both into pairs of role and user id.
 */
#include "Tallik/ESign/SignersSelection.h"

#include <algorithm>

namespace Tallik::ESign {

// A member dropped and picked again goes to the end: after 7, 9, 7, 7 the order is 9, 7, so 9 gets
// number 0 and 7 number 1.
void SignersSelection::toggle(uint64_t userId)
{
    auto it = std::find(m_picked.begin(), m_picked.end(), userId);
    if (it != m_picked.end())
        m_picked.erase(it);
    else
        m_picked.push_back(userId);
}

bool SignersSelection::contains(uint64_t userId) const
{
    return std::find(m_picked.begin(), m_picked.end(), userId) != m_picked.end();
}

SignersSelection::Signers SignersSelection::result() const
{
    Signers out;
    for (size_t i = 0; i < m_picked.size(); ++i) out.emplace_back("<ROLE:SIGNER>" + QString::number(i), m_picked[i]);
    return out;
}

void TemplateRoles::assign(const QString& role, std::optional<uint64_t> userId)
{
    if (userId)
        m_assigned[role] = *userId;
    else
        m_assigned.erase(role);
}

// A template without roles is never complete, and a member assigned to an unlisted role doesn't
// count.
bool TemplateRoles::complete() const
{
    return !m_roles.empty() &&
           std::all_of(m_roles.begin(), m_roles.end(), [&](const QString& r) { return m_assigned.count(r) > 0; });
}

SignersSelection::Signers TemplateRoles::result() const
{
    SignersSelection::Signers out;
    // Without this check at() would throw for a role that has no member.
    if (!complete()) return out;
    for (const QString& r : m_roles) out.emplace_back(r, m_assigned.at(r));
    return out;
}

} // namespace Tallik::ESign

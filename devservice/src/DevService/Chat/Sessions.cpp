/*
 * Keeps the registry of connections and the index from user to sessions, with separate per-user
 * counts. A connection is added, then established at login, may be attached to further users, and
 * is unindexed when it ends. The registry and index have no lock and belong to the I/O thread;
 * only the counts are guarded, for waiting threads.
 */
#include "DevService/Chat/Sessions.h"

#include <algorithm>

namespace DevService::Chat {

void Sessions::add(const std::shared_ptr<Connection>& c)
{
    m_all[c->id()] = c;
}

void Sessions::establish(Connection& c)
{
    auto it = m_all.find(c.id());
    // A connection must be added first, and a second call changes nothing, so a session is counted
    // once.
    if (it == m_all.end() || c.established) return;
    c.established = true;
    m_byUser[c.userId].push_back(it->second);
    std::lock_guard lk(m_countMutex);
    ++m_counts[c.userId];
    m_countCv.notify_all();
}

void Sessions::attach(Connection& c, uint64_t user)
{
    auto it = m_all.find(c.id());
    if (it == m_all.end() || !c.established) return;
    auto& list = m_byUser[user];
    // Without this check, forUser would call its function twice for the same session. Attached
    // users don't enter m_counts.
    if (std::find(list.begin(), list.end(), it->second) == list.end()) list.push_back(it->second);
}

void Sessions::detach(Connection& c, uint64_t user)
{
    if (auto it = m_byUser.find(user); it != m_byUser.end()) {
        auto& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; }), list.end());
        if (list.empty()) m_byUser.erase(it);
    }
}

void Sessions::unindex(Connection& c)
{
    if (!c.established) return;
    // Cleared first: forUser works on a copied list and skips sessions by this flag. It also keeps
    // a second call from lowering the count again.
    c.established = false;
    detach(c, c.userId);
    for (const auto& [channel, persona] : c.personas) detach(c, persona);
    std::lock_guard lk(m_countMutex);
    if (auto it = m_counts.find(c.userId); it != m_counts.end() && it->second > 0) --it->second;
    m_countCv.notify_all();
}

std::vector<std::shared_ptr<Connection>> Sessions::all() const
{
    std::vector<std::shared_ptr<Connection>> out;
    out.reserve(m_all.size());
    for (const auto& [id, c] : m_all) out.push_back(c);
    return out;
}

size_t Sessions::count(uint64_t userId) const
{
    std::lock_guard lk(m_countMutex);
    auto it = m_counts.find(userId);
    return it == m_counts.end() ? 0 : it->second;
}

bool Sessions::waitCount(uint64_t userId, size_t count, std::chrono::milliseconds limit) const
{
    std::unique_lock lk(m_countMutex);
    // Waits for exactly this count, zero included, and gives false when the limit passes first.
    return m_countCv.wait_for(lk, limit, [&] {
        auto it = m_counts.find(userId);
        return (it == m_counts.end() ? 0 : it->second) == count;
    });
}

} // namespace DevService::Chat

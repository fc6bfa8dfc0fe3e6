/*
 * Keeps session ids in an ordered list, each at most once, because an insertion first takes out
 * any earlier copy. Readers get copies or plain values, so an answer can be out of date once
 * m_lock is released. A check and a change that must go together therefore belong in one method,
 * as in replace and swap.
 */
#include "ViE/PresentersStack.h"

#include "Log/Log.h"

#include <algorithm>
#include <cstdlib>

namespace qv::ViE {

bool PresentersStack::contains(uint32_t id) const
{
    Utils::MutexLock lock(m_lock);
    return std::find(m_items.begin(), m_items.end(), id) != m_items.end();
}

int32_t PresentersStack::indexOf(uint32_t id) const
{
    Utils::MutexLock lock(m_lock);
    int32_t i = 0;
    for (uint32_t v : m_items) {
        if (v == id) return i;
        ++i;
    }
    return -1;
}

uint64_t PresentersStack::size() const
{
    Utils::MutexLock lock(m_lock);
    return m_items.size();
}

PresentersStack::Items PresentersStack::items() const
{
    Utils::MutexLock lock(m_lock);
    return m_items;
}

// The caller holds m_lock. Erasing one match is enough because ids are unique here; an absent id
// changes nothing.
void PresentersStack::removeLocked(uint32_t id)
{
    auto it = std::find(m_items.begin(), m_items.end(), id);
    if (it != m_items.end()) m_items.erase(it);
}

void PresentersStack::remove(uint32_t id)
{
    Utils::MutexLock lock(m_lock);
    removeLocked(id);
}

void PresentersStack::moveToBack(uint32_t id)
{
    Utils::MutexLock lock(m_lock);
    removeLocked(id);
    m_items.push_back(id);
}

void PresentersStack::moveToFront(uint32_t id)
{
    if (id == 0) {
        LOG_FLT("Attempt to add session with ID=0 to stack");
        return;
    }
    Utils::MutexLock lock(m_lock);
    removeLocked(id);
    m_items.push_front(id);
}

// Each id goes to the very front, so the list is walked backwards to keep its order. With [9]
// stacked and 1, 2, 3 given, keepOrder yields [1][2][3][9], otherwise [3][2][1][9].
void PresentersStack::pushFront(const std::vector<uint32_t>& list, bool keepOrder)
{
    size_t zeros = 0;
    {
        Utils::MutexLock lock(m_lock);
        auto put = [&](uint32_t id) TK_REQUIRES(m_lock) {
            if (id == 0) {
                ++zeros;
                return;
            }
            removeLocked(id);
            m_items.push_front(id);
        };
        if (keepOrder)
            std::for_each(list.rbegin(), list.rend(), put);
        else
            std::for_each(list.begin(), list.end(), put);
    }
    // Zeros are only counted under the lock and logged after it is released.
    for (size_t i = 0; i < zeros; ++i) LOG_FLT("Attempt to add sessions with ID=0 to stack");
}

// Both ids must already be stacked: newId takes the place of oldId and gives up its own, so the
// stack shrinks by one. On [1][2][3], replace(1, 3) leaves [3][2].
bool PresentersStack::replace(uint32_t oldId, uint32_t newId)
{
    Utils::MutexLock lock(m_lock);
    if (oldId == newId) return false;
    auto o = std::find(m_items.begin(), m_items.end(), oldId);
    auto n = std::find(m_items.begin(), m_items.end(), newId);
    if (o == m_items.end() || n == m_items.end()) return false;
    *o = newId;
    m_items.erase(n);
    return true;
}

// A positive n moves front ids to the back, a negative one back ids to the front: [1][2][3]
// becomes [2][3][1] for 1 and [3][1][2] for -1. Whole turns are dropped, so 5 on three ids makes 2
// steps.
void PresentersStack::rotate(int32_t n)
{
    Utils::MutexLock lock(m_lock);
    const uint64_t s = m_items.size();
    if (s == 0) return;
    const uint64_t times = uint64_t(std::llabs(int64_t(n))) % s;
    for (uint64_t i = 0; i < times; ++i) {
        if (n > 0)
            m_items.splice(m_items.end(), m_items, m_items.begin());
        else
            m_items.splice(m_items.begin(), m_items, std::prev(m_items.end()));
    }
}

// Reads the ids as rotate(offset) would order them, leaving the stack as it is. A limit of 0 means
// no limit, and no id is repeated when the limit exceeds the size.
std::vector<uint32_t> PresentersStack::snapshot(int32_t offset, uint32_t limit) const
{
    Utils::MutexLock lock(m_lock);
    std::vector<uint32_t> out;
    const int64_t s = int64_t(m_items.size());
    if (s == 0) return out;
    int64_t start = std::llabs(int64_t(offset)) % s;
    if (offset < 0) start = -start;
    // A negative offset counts from the end: -1 on three ids starts at index 2.
    if (start < 0) start += s;
    const std::vector<uint32_t> all(m_items.begin(), m_items.end());
    for (int64_t k = 0; k < s; ++k) {
        if (limit != 0 && out.size() >= limit) break;
        out.push_back(all[size_t((start + k) % s)]);
    }
    return out;
}

bool PresentersStack::swap(uint32_t a, uint32_t b)
{
    Utils::MutexLock lock(m_lock);
    if (a == b) return false;
    auto x = std::find(m_items.begin(), m_items.end(), a);
    auto y = std::find(m_items.begin(), m_items.end(), b);
    if (x == m_items.end() || y == m_items.end()) return false;
    std::iter_swap(x, y);
    return true;
}

std::string PresentersStack::dump() const
{
    Utils::MutexLock lock(m_lock);
    if (m_items.empty()) return "[]";
    std::string out;
    for (uint32_t id : m_items) out += "[" + std::to_string(id) + "]";
    return out;
}

} // namespace qv::ViE

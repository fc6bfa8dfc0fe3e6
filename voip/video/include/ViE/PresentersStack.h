#pragma once
// qv::ViE::PresentersStack: the session ids of a presenters relay in the order the layouts show
// them, front = most prominent. Each operation takes the stack's lock for its whole run and calls
// nothing outside; a layout may run several in a row from the video engine's worker.

#include "Utils/Mutex.h"

#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <vector>

namespace qv::ViE {

class PresentersStack {
public:
    using Items = std::list<uint32_t>;

    bool contains(uint32_t id) const;
    int32_t indexOf(uint32_t id) const; // -1 when absent
    uint64_t size() const;
    Items items() const; // a copy
    void remove(uint32_t id);
    void moveToBack(uint32_t id);
    void moveToFront(uint32_t id);
    // Each nonzero id to the front: with keepOrder the stack then begins list[0], list[1], ...;
    // without it, with the list reversed.
    void pushFront(const std::vector<uint32_t>& list, bool keepOrder);
    bool replace(uint32_t oldId, uint32_t newId);
    // n > 0: the front entry goes to the back |n| mod size times; n < 0 the other way.
    void rotate(int32_t n);
    // Every entry once, starting at offset (negative counts from the back, cyclic), cut after
    // limit entries when limit is nonzero.
    std::vector<uint32_t> snapshot(int32_t offset, uint32_t limit) const;
    bool swap(uint32_t a, uint32_t b);
    std::string dump() const; // "[5][7][9]", "[]" when empty

private:
    void removeLocked(uint32_t id) TK_REQUIRES(m_lock);

    mutable Utils::Mutex m_lock;
    Items m_items TK_GUARDED_BY(m_lock);
};

} // namespace qv::ViE

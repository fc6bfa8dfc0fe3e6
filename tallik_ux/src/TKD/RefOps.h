#pragma once
// The common operations of reference-counted exported objects and of link records: every
// family's addRef, release, setRefId, getRefId and setLink export is one of these.
#include "RefObj.h"

#include <cstdint>
#include <cstring>

namespace TKD {

// The count before the increment.
inline int32_t addRef(RefObj* object) noexcept
{
    int32_t before = object->refCount();
    object->addRef();
    return before;
}

// The count after the decrement; the object is deleted when it reaches 0.
inline uint32_t release(RefObj* object) noexcept
{
    return object->release();
}

// A link record: the UI object's index (low 32 bits: its reference id) and N callback addresses
// in the family's order. A null callback slot is skipped by call().
template <class Callbacks>
struct Link {
    int64_t index = -1;
    Callbacks callbacks{};

    void setRefId(int32_t refId) noexcept
    {
        uint64_t raw = static_cast<uint64_t>(index);
        raw = (raw & 0xFFFFFFFF00000000ull) | static_cast<uint32_t>(refId);
        index = static_cast<int64_t>(raw);
    }
    int32_t refId() const noexcept { return static_cast<int32_t>(static_cast<uint64_t>(index) & 0xFFFFFFFFu); }
    // A byte copy of the UI's record (index first, then the callbacks).
    void assign(const void* record) noexcept { std::memcpy(static_cast<void*>(this), record, sizeof(*this)); }

    template <class Fn, class... Args>
    void call(Fn Callbacks::*slot, Args... args) const
    {
        if (Fn fn = callbacks.*slot) fn(index, args...);
    }
};

} // namespace TKD

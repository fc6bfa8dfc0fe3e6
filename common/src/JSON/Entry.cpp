#include "JSON/Entry.h"

#include "JSON/Arena.h"
#include "JSON/Array.h"
#include "JSON/Object.h"
#include "JSON/Value.h"

#include <new>

namespace JSON {

void Entry::destroy(Entry* entry) noexcept
{
    if (!entry) return;
    if (entry->m_flags & kInArena)
        entry->~Entry();
    else
        delete entry;
}

Entry* Entry::cloneInto(const Entry& entry, Arena& arena)
{
    switch (entry.kind()) {
    case Kind::Object: {
        auto* o = new (arena.alloc(sizeof(Object))) Object(&arena);
        o->m_flags = kInArena;
        o->copyMembers(static_cast<const Object&>(entry), arena);
        return o;
    }
    case Kind::Array: {
        auto* a = new (arena.alloc(sizeof(Array))) Array(&arena);
        a->m_flags = kInArena;
        a->copyElements(static_cast<const Array&>(entry), arena);
        return a;
    }
    default: return Value::make(arena, entry.kind(), static_cast<const Value&>(entry).text().slice());
    }
}

} // namespace JSON

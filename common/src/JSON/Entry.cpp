/*
 * Stands in for virtual functions: each operation switches on the node's kind and calls the same
 * operation of the concrete class. Kinds other than object and array are handled as values.
 * Destruction is split in two, so that destroyInPlace ends a node wherever it lies, and only nodes
 * made by plain new have their storage freed as well.
 */
#include "JSON/Entry.h"

#include "JSON/Arena.h"
#include "JSON/Array.h"
#include "JSON/Object.h"
#include "JSON/Value.h"

namespace JSON {

void* Entry::operator new(size_t size)
{
    return ::operator new(size);
}

void Entry::operator delete(void* p) noexcept
{
    ::operator delete(p);
}

void Entry::operator delete(Entry* entry, std::destroying_delete_t) noexcept
{
    // A destroying delete gets the node still alive, as the language runs no destructor before it,
    // so the destructor must be called here before the storage goes.
    entry->destroyInPlace();
    ::operator delete(entry);
}

void Entry::destroyInPlace() noexcept
{
    switch (kind()) {
    case Kind::Object: static_cast<Object*>(this)->~Object(); return;
    case Kind::Array: static_cast<Array*>(this)->~Array(); return;
    default: static_cast<Value*>(this)->~Value(); return;
    }
}

void Entry::destroy(Entry* entry) noexcept
{
    if (!entry) return;
    // A node in an arena has no heap storage of its own; its bytes go when the arena does.
    if (entry->m_flags & kInArena)
        entry->destroyInPlace();
    else
        delete entry;
}

void Entry::write(ArrayBuilder& parent) const
{
    switch (kind()) {
    case Kind::Object: static_cast<const Object*>(this)->write(parent); return;
    case Kind::Array: static_cast<const Array*>(this)->write(parent); return;
    default: static_cast<const Value*>(this)->write(parent); return;
    }
}

void Entry::writeNamed(ObjectBuilder& parent, Utils::StrSlice name) const
{
    switch (kind()) {
    case Kind::Object: static_cast<const Object*>(this)->writeNamed(parent, name); return;
    case Kind::Array: static_cast<const Array*>(this)->writeNamed(parent, name); return;
    default: static_cast<const Value*>(this)->writeNamed(parent, name); return;
    }
}

Entry* Entry::clone() const
{
    switch (kind()) {
    case Kind::Object: return static_cast<const Object*>(this)->clone();
    case Kind::Array: return static_cast<const Array*>(this)->clone();
    default: return static_cast<const Value*>(this)->clone();
    }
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
        // Given the arena from the start, the copy never creates one of its own.
        auto* a = new (arena.alloc(sizeof(Array))) Array(&arena);
        a->m_flags = kInArena;
        a->copyElements(static_cast<const Array&>(entry), arena);
        return a;
    }
    default: return Value::make(arena, entry.kind(), static_cast<const Value&>(entry).text().slice());
    }
}

} // namespace JSON

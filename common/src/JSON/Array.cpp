/*
 * Fills, copies, writes and destroys the array nodes of a tree. New elements are built in place in
 * the slot that room returns and are counted after that, so the destructor never meets an unbuilt
 * slot. The node's one pointer means the arena until the first block exists and the slots
 * afterwards; grow, copyElements and takeElements make that switch, and each must then fill in the
 * block's head, from which the arena and capacity are read.
 */
#include "JSON/Array.h"

#include "JSON/Arena.h"
#include "JSON/ExactCopy.h"
#include "JSON/Object.h"
#include "JSON/TreeWriter.h"
#include "JSON/Value.h"
#include "JSON/Writer.h"
#include "Log/Log.h"

#include <cstring>
#include <new>

namespace JSON {

Array& Array::dummy()
{
    static Array* const d = [] {
        auto* a = new Array();
        a->m_flags |= kDummy;
        return a;
    }();
    return *d;
}

Array::~Array()
{
    Arena* a = arenaOrNull();
    // With no foreign pieces below, the children hold nothing but arena memory and need no visit.
    // Otherwise they go before the arena, which holds their nodes.
    if (m_size && a->foreign) {
        // Values own nothing; objects and arrays may.
        for (uint32_t i = 0; i < m_size; ++i)
            if (holdsTree(slots()[i])) slots()[i].entry()->destroyInPlace();
    }
    if (m_flags & kOwnsArena)
        Arena::destroy(a);
    else if (m_flags & kHasBlock)
        a->freeHeaded(m_ptr, head()->capacity * sizeof(Slot));
}

Arena& Array::createArena()
{
    // Called only without a block (a block's head names the arena).
    auto* a = Arena::create();
    m_ptr = a;
    m_flags |= kOwnsArena;
    return *a;
}

bool Array::refuse()
{
    if (!(m_flags & kDummy)) return false;
    LOG_PNC("Try add element to dummy array");
    return true;
}

void Array::grow()
{
    // Fetched before m_ptr changes, since without a block m_ptr is the only link to the arena.
    Arena& a = arena();
    uint32_t capacity = this->capacity();
    size_t got;
    void* body = a.growHeaded((m_flags & kHasBlock) ? m_ptr : nullptr, capacity * sizeof(Slot), m_size * sizeof(Slot),
                              Arena::nextCapacity(capacity, sizeof(Slot), kFirstCapacity) * sizeof(Slot), got);
    m_ptr = body;
    m_flags |= kHasBlock;
    head()->arena = &a;
    // The capacity comes from the size received, not the one asked for: a full exact block of 3
    // slots asks for 6 (96 bytes), gets 128 and so holds 8.
    head()->capacity = uint32_t(got / sizeof(Slot));
}

Array* Array::appendArray(Arena& a)
{
    Slot* s = room();
    auto* arr = new (s->bytes) Array(&a);
    arr->m_flags = kInArena;
    ++m_size;
    return arr;
}

Object* Array::appendObject(Arena& a)
{
    Slot* s = room();
    auto* o = new (s->bytes) Object(&a);
    o->m_flags = kInArena;
    ++m_size;
    return o;
}

Object* Array::onObject(const Utils::StrSlice*)
{
    if (refuse()) return &Object::dummy();
    return appendObject(arena());
}

Array* Array::onArray(const Utils::StrSlice*)
{
    if (refuse()) return &dummy();
    return appendArray(arena());
}

Object& Array::safeObjectTry(uint32_t index)
{
    if (index >= m_size) {
        LOG_PNC("JSON::Array::safeObjectTry(%u) return dummy object, array size is %u", index, m_size);
        return Object::dummy();
    }
    Entry* e = slots()[index].entry();
    if (e->kind() != Kind::Object) {
        LOG_PNC("JSON::Array::safeObjectTry(%u) return dummy object, element type %u", index, unsigned(e->kind()));
        return Object::dummy();
    }
    return *static_cast<Object*>(e);
}

const Object& Array::safeObjectTry(uint32_t index) const
{
    return const_cast<Array*>(this)->safeObjectTry(index);
}

void Array::write(ArrayBuilder& parent) const
{
    if (parent.first)
        parent.first = false;
    else
        parent.target->push_back(',');
    TreeWriter(*parent.target).array(*this);
}

void Array::writeNamed(ObjectBuilder& parent, Utils::StrSlice name) const
{
    parent.key(name);
    TreeWriter(*parent.target).array(*this);
}

// Expects an array without a block, as m_ptr is overwritten. The block is sized for all elements
// at once, so room never has to grow it here.
void Array::copyElements(const Array& from, Arena& a)
{
    if (!from.m_size) return;
    size_t got;
    m_ptr = a.allocHeaded(from.m_size * sizeof(Slot), got);
    m_flags |= kHasBlock;
    head()->arena = &a;
    head()->capacity = uint32_t(got / sizeof(Slot));
    for (Entry* e : from) {
        if (e->kind() == Kind::Object) {
            appendObject(a)->copyMembers(static_cast<const Object&>(*e), a);
        } else if (e->kind() == Kind::Array) {
            appendArray(a)->copyElements(static_cast<const Array&>(*e), a);
        } else {
            Value::place(room(), a, e->kind(), static_cast<const Value*>(e)->text().slice());
            ++m_size;
        }
    }
}

void Array::takeElements(Arena& a, const Slot* from, uint32_t n)
{
    uint32_t capacity;
    // Stored only once exactCopy has returned, so a throw leaves the array as it was.
    m_ptr = exactCopy(a, from, n, capacity);
    m_flags |= kHasBlock;
    head()->arena = &a;
    head()->capacity = capacity;
    m_size = n;
}

void Array::fit() noexcept
{
    if (!(m_flags & kHasBlock)) return;
    size_t size = head()->capacity * sizeof(Slot);
    m_ptr = head()->arena->fitHeaded(m_ptr, size, m_size * sizeof(Slot));
    // Later growing and freeing compute the block's size from this capacity, so it must follow the
    // cut: 5000 elements in 8192 slots keep 81920 bytes, a capacity of 5120.
    head()->capacity = uint32_t(size / sizeof(Slot));
}

Entry* Array::clone() const
{
    auto* c = new Array();
    try {
        // An empty array is cloned without creating an arena.
        if (m_size) c->copyElements(*this, c->arena());
    } catch (...) {
        delete c;
        throw;
    }
    return c;
}

} // namespace JSON

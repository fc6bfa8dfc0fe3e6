/*
 * Keeps the members of a JSON object in one block, appending as they arrive and sorting late.
 * onObject, onArray and add all end in insert, which either extends the sorted run or leaves the
 * member in an unsorted tail; lookups and remove go through locate, which has that tail merged
 * first. Short names live inside their member, longer ones in the tree's arena or on the heap.
 * Children made by onObject and onArray share their parent's arena, and only an object that
 * created its arena destroys it. An entry passed to add or insert belongs to the object even when
 * the call throws.
 */
#include "JSON/Object.h"

#include "Exception.h"
#include "JSON/Arena.h"
#include "JSON/ExactCopy.h"
#include "JSON/LeadingNumber.h"
#include "JSON/MemberOrder.h"
#include "JSON/Array.h"
#include "JSON/TreeWriter.h"
#include "JSON/Value.h"
#include "JSON/Writer.h"
#include "Log/Log.h"
#include "Utils/functions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace JSON {

namespace {

// The sign is that of the member against the key: negative when the member sorts before it.
inline int compareKey(const Object::Member& m, const Utils::StrSlice& key) noexcept
{
    return compareKeys(m.name, m.nameLength(), key.data(), uint32_t(key.size()));
}

// Guards the casts to Value in the getters. Null, Word and Raw entries fail it too, so a member
// holding null yields the caller's default.
inline bool isText(const Entry* e) noexcept
{
    return e && (e->kind() == Kind::String || e->kind() == Kind::Number || e->kind() == Kind::Boolean);
}

} // namespace

Object& Object::dummy()
{
    // The object is never deleted, so references to it stay valid while other statics are
    // destroyed at exit.
    static Object* const d = [] {
        auto* o = new Object();
        o->m_flags |= kDummy;
        return o;
    }();
    return *d;
}

Object::~Object()
{
    // Read before anything is freed, since with a block the arena's address is in the block's own
    // head. It can be null only for an object that never took a member, and then m_size is 0.
    Arena* a = arenaOrNull();
    // Nodes of an arena without heap-owned pieces hold nothing to free.
    if (m_size && a->foreign) {
        Member* m = members();
        for (uint32_t i = 0; i < m_size; ++i) {
            freeName(m[i]);
            destroy(m[i].entry);
        }
    }
    // The block lies in the arena and goes with it; an object in a shared arena gives back just
    // its block. Members are destroyed before this because they may lie in the arena too.
    if (m_flags & kOwnsArena)
        Arena::destroy(a);
    else if (m_flags & kHasBlock)
        a->freeHeaded(m_ptr, head()->capacity * sizeof(Member));
}

Object::Member::Name Object::copyName(Arena& arena, const char* p, size_t n)
{
    if (n <= Member::kInlineName) return Member::Name::inlined(p, uint32_t(n));
    // The length has 14 bits beside the address: 7 bytes give the top 16 bits 0x4007. When the
    // address needs more than 48 bits, counted returns false and the stamped form below is used.
    if (n < Member::kCountedName) {
        Member::Name name;
        if (Member::Name::counted(arena.copyText(p, n), uint32_t(n), name)) return name;
    }
    // A length from 2^31 on would run into the heap bit of the stamp.
    if (n >= Member::kHeapName) throw MemoryException(n);
    return Member::Name::pointing(arena.copyStamped(p, n, uint32_t(n)));
}

void Object::Member::Name::failTaggedAddress() noexcept
{
    // The tag of a short name would be taken for an address: this layout cannot hold the name.
    std::fputs("JSON::Object: a member name's address has its top byte set\n", stderr);
    std::abort();
}

void Object::freeName(const Member& m) noexcept
{
    // The allocation starts at the stamp, 4 bytes before the address the name holds.
    if (m.heapName()) std::free(const_cast<char*>(m.name.data() - Member::kStampBytes));
}

Arena& Object::createArena()
{
    // Called only without a block (a block's head names the arena).
    auto* a = Arena::create();
    m_ptr = a;
    m_flags |= kOwnsArena;
    return *a;
}

void Object::logRefused(const Utils::StrSlice& key)
{
    LOG_PNC("Try add entry [%s] to dummy object", key.str().c_str());
}

// Const because lookups trigger it: it changes the order and drops replaced members, so earlier
// member pointers and iterators no longer hold.
void Object::mergeTail() const noexcept
{
    // Only an object with a block has members out of order.
    Head* h = head();
    // False means no equal keys were seen, so the whole run is now sorted and unique.
    if (!orderMembers(members(), h->sortedCount, m_size)) {
        h->sortedCount = m_size;
        return;
    }
    // Of equal keys the one that arrived last is last: it stays.
    Member* first = members();
    Member* last = first + m_size;
    Member* out = first;
    for (Member* m = first; m != last; ++m) {
        // Equal keys are neighbours after the sort. Arrivals a, b, a become a(old), a(new), b: the
        // old a is freed and the other two move down.
        if (m + 1 != last && m->nameLength() == m[1].nameLength() &&
            std::memcmp(m->name, m[1].name, m->nameLength()) == 0) {
            LOG_PNC("JSON::Object key [%s] already defined", m->name.data());
            freeName(*m);
            destroy(m->entry);
            continue;
        }
        *out++ = *m;
    }
    m_size = uint32_t(out - first);
    h->sortedCount = m_size;
}

uint32_t Object::locate(Utils::StrSlice key, bool& found) const noexcept
{
    sorted();
    found = false;
    if (!m_size) return 0;
    // Texts often list their keys in order already.
    int last = compareKey(members()[m_size - 1], key);
    // The index is one past the end here, so callers must test found before using it.
    if (last < 0) return m_size;
    if (last == 0) {
        found = true;
        return m_size - 1;
    }
    // The last member is already known to sort after the key, so it bounds the search and lo
    // always names a real member. For d among a, c, e: mid 1 is c, lo becomes 2, and e is no
    // match.
    uint32_t lo = 0, hi = m_size - 1;
    while (lo < hi) {
        uint32_t mid = (lo + hi) / 2;
        int c = compareKey(members()[mid], key);
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    found = compareKey(members()[lo], key) == 0;
    return lo;
}

void Object::grow()
{
    // Must come before m_ptr is replaced: without a block, m_ptr is the arena itself.
    Arena& a = arena();
    uint32_t capacity = this->capacity();
    bool first = !(m_flags & kHasBlock);
    size_t want = Arena::nextCapacity(capacity, sizeof(Member), kFirstCapacity) * sizeof(Member);
    size_t got;
    m_ptr = a.growHeaded(first ? nullptr : m_ptr, capacity * sizeof(Member), m_size * sizeof(Member), want, got);
    m_flags |= kHasBlock;
    Head* h = head();
    h->arena = &a;
    // Taken from the bytes received, not those asked for: 48 bytes hold 3 members.
    h->capacity = uint32_t(got / sizeof(Member));
    if (first) h->sortedCount = 0;
}

// Arrivals a, c, b, d: a and c extend the sorted run to 2, b starts the tail, and d joins it
// uncompared although it is the largest. The next lookup merges all four.
void Object::insert(const Utils::StrSlice& key, Entry* entry, bool heapKey)
{
    try {
        // A key after the last one keeps the members sorted; any other joins the tail, which is
        // put in order once (at the end of the object's text or at the next lookup).
        Head* h = (m_flags & kHasBlock) ? head() : nullptr;
        bool inOrder = false;
        // With a tail present the last member need not be the largest, so comparing with it would
        // prove nothing; duplicates are then left to mergeTail.
        if (!h || h->sortedCount == m_size) {
            int c = m_size ? compareKey(members()[m_size - 1], key) : -1;
            if (c == 0) {
                // The member keeps its name and only its entry changes, so no copy of the key is
                // made.
                LOG_PNC("JSON::Object key [%s] already defined", members()[m_size - 1].name.data());
                destroy(members()[m_size - 1].entry);
                members()[m_size - 1].entry = entry;
                return;
            }
            inOrder = c < 0;
        }
        // A short name is taken before the block grows: the key may be a member's own.
        size_t n = size_t(key.size());
        bool held = n <= Member::kInlineName;
        Member::Name name;
        if (held) name = Member::Name::inlined(key.data(), uint32_t(n));
        if (!h || m_size == h->capacity) {
            grow();
            // Growing may move the block, so the old head pointer is stale.
            h = head();
        }
        if (!held && heapKey) {
            if (n >= Member::kHeapName) throw MemoryException(n);
            auto* mem = static_cast<char*>(std::malloc(Member::kStampBytes + n + 1));
            if (!mem) throw MemoryException(Member::kStampBytes + n + 1);
            // A 10-byte key takes 4 + 10 + 1 = 15 bytes, stamped 0x8000000A; the name points at
            // the fifth.
            uint32_t stamp = uint32_t(n) | Member::kHeapName;
            std::memcpy(mem, &stamp, sizeof(stamp));
            char* bytes = mem + Member::kStampBytes;
            std::memcpy(bytes, key.data(), n);
            bytes[n] = 0;
            name = Member::Name::pointing(bytes);
            // A nonzero count makes the destructor walk the members; without it this copy would
            // leak.
            ++h->arena->foreign;
        } else if (!held) {
            name = copyName(*h->arena, key.data(), n);
        }
        // Comes after every step that can throw, so a failed insert leaves the existing members as
        // they were.
        members()[m_size++] = Member{name, entry};
        if (inOrder) ++h->sortedCount;
    } catch (...) {
        destroy(entry);
        throw;
    }
}

void Object::failNullKey()
{
    throwException("NULL key for JSON::Object value");
}

// The child is filled through the returned pointer, which dies when a later member of the same
// name replaces it.
Object* Object::onObject(const Utils::StrSlice* name)
{
    if (!name || name->isNull()) throwException("NULL key for JSON::Object value");
    if (refuse(*name)) return &dummy();
    Arena& a = arena();
    auto* o = new (a.alloc(sizeof(Object))) Object(&a);
    // Plain assignment leaves kOwnsArena unset, so the child never destroys the arena it shares.
    o->m_flags = kInArena;
    insert(*name, o, false);
    return o;
}

Array* Object::onArray(const Utils::StrSlice* name)
{
    if (!name || name->isNull()) throwException("NULL key for JSON::Object value");
    if (refuse(*name)) return &Array::dummy();
    Arena& a = arena();
    auto* arr = new (a.alloc(sizeof(Array))) Array(&a);
    arr->m_flags = kInArena;
    insert(*name, arr, false);
    return arr;
}

void Object::add(Utils::StrSlice key, Entry* entry)
{
    // A null entry is ignored before the key is looked at, so even a null key does not throw then.
    if (!entry) return;
    if (key.isNull()) {
        destroy(entry);
        throwException("NULL key for JSON::Object value");
    }
    // Tested before arena() is called, so that the shared dummy never gets an arena.
    if (refuse(key)) {
        destroy(entry);
        return;
    }
    Arena* a;
    try {
        a = &arena();
    } catch (...) {
        destroy(entry);
        throw;
    }
    // Counted before insert, so that the destructor visits the members and destroys this entry.
    if (!(entry->m_flags & kInArena)) ++a->foreign;
    insert(key, entry, true);
}

void Object::putString(Utils::StrSlice key, Utils::StrSlice text)
{
    add(key, new Value(Kind::String, text));
}

void Object::putUInt64(Utils::StrSlice key, uint64_t number)
{
    Utils::DecimalText digits;
    add(key, new Value(Kind::Number, Utils::formatDecimal(digits, number)));
}

void Object::putRaw(Utils::StrSlice key, Utils::StrSlice text)
{
    add(key, new Value(Kind::Raw, text));
}

void Object::putArray(Utils::StrSlice key, const Array& array)
{
    add(key, array.clone());
}

void Object::remove(Utils::StrSlice key)
{
    bool found;
    uint32_t i = locate(key, found);
    if (!found) return;
    Member* ms = members();
    Member m = ms[i];
    std::memmove(static_cast<void*>(ms + i), ms + i + 1, (m_size - i - 1) * sizeof(Member));
    --m_size;
    // locate has merged any tail, so all remaining members are in order.
    head()->sortedCount = m_size;
    freeName(m);
    destroy(m.entry);
}

Entry* Object::findEntry(Utils::StrSlice key) const noexcept
{
    bool found;
    uint32_t i = locate(key, found);
    return found ? members()[i].entry : nullptr;
}

Object* Object::findObject(Utils::StrSlice key) const noexcept
{
    Entry* e = findEntry(key);
    return e && e->kind() == Kind::Object ? static_cast<Object*>(e) : nullptr;
}

Array* Object::findArray(Utils::StrSlice key) const noexcept
{
    Entry* e = findEntry(key);
    return e && e->kind() == Kind::Array ? static_cast<Array*>(e) : nullptr;
}

Value* Object::findValue(Utils::StrSlice key) const noexcept
{
    Entry* e = findEntry(key);
    if (!e) return nullptr;
    Kind k = e->kind();
    return k == Kind::String || k == Kind::Number || k == Kind::Boolean || k == Kind::Null ? static_cast<Value*>(e)
                                                                                           : nullptr;
}

Text Object::getString(Utils::StrSlice key, const Text& def) const noexcept
{
    Entry* e = findEntry(key);
    return isText(e) ? static_cast<Value*>(e)->text() : def;
}

int32_t Object::getInt(Utils::StrSlice key, int32_t def) const noexcept
{
    Entry* e = findEntry(key);
    // Read unsigned so that overflow wraps: "-12abc" gives -12 and "4294967297" gives 1. Text
    // without leading digits gives 0, not def.
    return isText(e) ? int32_t(leadingNumber<uint32_t>(static_cast<Value*>(e)->text(), true)) : def;
}

uint32_t Object::getUInt(Utils::StrSlice key, uint32_t def) const noexcept
{
    Entry* e = findEntry(key);
    // No sign is accepted, so "-5" gives 0.
    return isText(e) ? leadingNumber<uint32_t>(static_cast<Value*>(e)->text(), false) : def;
}

uint64_t Object::getUInt64(Utils::StrSlice key, uint64_t def) const noexcept
{
    Entry* e = findEntry(key);
    return isText(e) ? leadingNumber<uint64_t>(static_cast<Value*>(e)->text(), false) : def;
}

bool Object::getBool(Utils::StrSlice key, bool def) const noexcept
{
    Entry* e = findEntry(key);
    return isText(e) ? static_cast<Value*>(e)->text() == "true" : def;
}

Object& Object::safeObject(Utils::StrSlice key)
{
    if (Object* o = findObject(key)) return *o;
    LOG_PNC("JSON object with key [%s] not found, return dummy", key.str().c_str());
    return dummy();
}

const Object& Object::safeObject(Utils::StrSlice key) const
{
    return const_cast<Object*>(this)->safeObject(key);
}

Array& Object::safeArray(Utils::StrSlice key, bool logMissing)
{
    if (Array* a = findArray(key)) return *a;
    if (logMissing) LOG_PNC("JSON array with key [%s] not found, return dummy", key.str().c_str());
    return Array::dummy();
}

const Array& Object::safeArray(Utils::StrSlice key, bool logMissing) const
{
    return const_cast<Object*>(this)->safeArray(key, logMissing);
}

void Object::write(std::string& target) const
{
    TreeWriter(target).object(*this);
}

void Object::write(ArrayBuilder& parent) const
{
    // The comma goes before each element but the first, so the builder's flag is cleared here.
    if (parent.first)
        parent.first = false;
    else
        parent.target->push_back(',');
    TreeWriter(*parent.target).object(*this);
}

void Object::writeNamed(ObjectBuilder& parent, Utils::StrSlice name) const
{
    parent.key(name);
    TreeWriter(*parent.target).object(*this);
}

// Expects a target without members or block, as m_ptr is overwritten.
void Object::copyMembers(const Object& from, Arena& a)
{
    // Merging can drop members, so it has to precede reading the size.
    from.sorted();
    if (!from.m_size) return;
    size_t got;
    m_ptr = a.allocHeaded(from.m_size * sizeof(Member), got);
    m_flags |= kHasBlock;
    Head* h = head();
    h->arena = &a;
    h->capacity = uint32_t(got / sizeof(Member));
    h->sortedCount = 0;
    for (const Member& m : from) {
        Member::Name name = copyName(a, m.name, m.nameLength());
        Entry* e = cloneInto(*m.entry, a);
        // Counted only once its name and entry exist, so if a clone throws, the destructor finds
        // whole members only.
        members()[m_size++] = Member{name, e};
        h->sortedCount = m_size;
    }
}

void Object::takeMembers(Arena& a, const Member* from, uint32_t n, uint32_t sorted)
{
    uint32_t capacity;
    // A shallow copy: names and entries keep their addresses, so the source run must not free them
    // as well.
    m_ptr = exactCopy(a, from, n, capacity);
    m_flags |= kHasBlock;
    Head* h = head();
    h->arena = &a;
    h->capacity = capacity;
    h->sortedCount = sorted;
    m_size = n;
    // Needs m_size and sortedCount set first. The parameter hides the method, hence the explicit
    // this.
    this->sorted();
}

void Object::fit() noexcept
{
    if (!(m_flags & kHasBlock)) return;
    size_t size = head()->capacity * sizeof(Member);
    m_ptr = head()->arena->fitHeaded(m_ptr, size, m_size * sizeof(Member));
    // Read through the new m_ptr, with the size fitHeaded left in its argument.
    head()->capacity = uint32_t(size / sizeof(Member));
}

Entry* Object::clone() const
{
    auto* c = new Object();
    try {
        // An empty object is cloned without creating an arena.
        if (m_size) c->copyMembers(*this, c->arena());
    } catch (...) {
        delete c;
        throw;
    }
    return c;
}

} // namespace JSON

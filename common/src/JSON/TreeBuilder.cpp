#include "JSON/TreeBuilder.h"

#include "Exception.h"
#include "JSON/Arena.h"
#include "JSON/DummyListener.h"
#include "JSON/MemberOrder.h"
#include "JSON/Object.h"
#include "JSON/Value.h"

#include <cstdlib>
#include <new>

namespace JSON {

namespace {
// Takes a subtree refused by a dummy; deleted when the reader pops it.
struct Swallow : DummyListener {
    void release() override { delete this; }
};

using Member = Object::Member;

constexpr uint32_t kFirstScratch = 64;
} // namespace

TreeBuilder::TreeBuilder(Object& root) : m_root(&root)
{
    // An object root takes its members itself.
    m_frames.push_back(Frame{&root, 0, 0, 0, true, true});
}

TreeBuilder::TreeBuilder(Array& root) : m_root(&root)
{
    // Only an empty array root is gathered on the scratch stack: one with elements, the dummy and
    // a filled one take (or refuse) what comes as before.
    bool direct = !root.empty() || (root.m_flags & (Entry::kDummy | Entry::kFilled));
    m_frames.push_back(Frame{&root, 0, 0, 0, false, direct});
}

TreeBuilder::~TreeBuilder()
{
    closeAll();
    std::free(m_scratch);
}

Arena& TreeBuilder::rootArena()
{
    m_arena =
        m_root->kind() == Kind::Object ? &static_cast<Object*>(m_root)->arena() : &static_cast<Array*>(m_root)->arena();
    return *m_arena;
}

void TreeBuilder::grow()
{
    uint32_t capacity = m_capacity ? m_capacity * 2 : kFirstScratch;
    if (capacity < m_capacity) throw MemoryException(size_t(m_capacity) * sizeof(Unit));
    auto* grown = static_cast<Unit*>(std::realloc(m_scratch, size_t(capacity) * sizeof(Unit)));
    if (!grown) throw MemoryException(size_t(capacity) * sizeof(Unit));
    m_scratch = grown;
    m_capacity = capacity;
}

void TreeBuilder::failClosed() const
{
    throwException("JSON::TreeBuilder: event after the root was closed");
}

// The steps of every event are inline: the library is position independent, where only inline
// functions are inlined across calls.
inline TreeBuilder::Frame& TreeBuilder::top()
{
    if (m_closed || m_frames.empty()) failClosed();
    Frame& f = m_frames.back();
    if (!f.direct && m_used - f.start >= kMoveFrom) [[unlikely]]
        move(f);
    return f;
}

void TreeBuilder::move(Frame& f)
{
    uint32_t n = m_used - f.start;
    if (f.object)
        static_cast<Object*>(node(f))->takeMembers(arena(), reinterpret_cast<const Member*>(m_scratch + f.start), n,
                                                   f.sorted);
    else
        static_cast<Array*>(node(f))->takeElements(arena(), m_scratch + f.start, n);
    f.direct = true;
    m_used = f.start;
    // The scratch stack shrinks to what the outer frames hold.
    uint32_t keep = kFirstScratch;
    while (keep < m_used) keep *= 2;
    if (keep < m_capacity) {
        if (auto* kept = static_cast<Unit*>(std::realloc(m_scratch, size_t(keep) * sizeof(Unit)))) {
            m_scratch = kept;
            m_capacity = keep;
        }
    }
}

inline Member::Name TreeBuilder::nameOf(Frame& f, Arena& a, const Utils::StrSlice* name)
{
    if (!name || name->isNull()) [[unlikely]]
        Object::failNullKey();
    uint32_t n = uint32_t(name->size());
    // A key after the last one keeps the leading members in order.
    if (f.sorted == m_used - f.start) {
        if (!f.sorted) {
            f.sorted = 1;
        } else {
            const auto* last = reinterpret_cast<const Member*>(m_scratch[m_used - 1].bytes);
            if (compareKeys(last->name, last->nameLength(), name->data(), n) < 0) ++f.sorted;
        }
    }
    return Object::copyName(a, name->data(), n);
}

void TreeBuilder::onValue(const Utils::StrSlice* value, Kind kind, const Utils::StrSlice* name)
{
    Frame& f = top();
    if (f.direct) {
        Entry* n = node(f);
        if (f.object)
            static_cast<Object*>(n)->onValue(value, kind, name);
        else
            static_cast<Array*>(n)->onValue(value, kind, name);
        return;
    }
    Arena& a = arena();
    const Utils::StrSlice& text = value ? *value : Entry::kNoText;
    if (!f.object) {
        Value::place(room(), a, kind, text);
        ++m_used;
        return;
    }
    Member::Name key = nameOf(f, a, name);
    Entry* v = Value::make(a, kind, text);
    new (room()->bytes) Member{key, v};
    ++m_used;
}

inline Parser::Listener* TreeBuilder::open(bool object, const Utils::StrSlice* name)
{
    Frame& f = top();
    Entry* child;
    if (f.direct) {
        Entry* n = node(f);
        if (f.object)
            child = object ? static_cast<Entry*>(static_cast<Object*>(n)->onObject(name))
                           : static_cast<Object*>(n)->onArray(name);
        else
            child = object ? static_cast<Entry*>(static_cast<Array*>(n)->onObject(name))
                           : static_cast<Array*>(n)->onArray(name);
        if (child->m_flags & Entry::kDummy) return new Swallow();
        // An object's child is a node of its own; an array's is in its slot, which holds while
        // the child is open (the array grows only when it takes the next element).
        m_frames.push_back(Frame{child, 0, m_used, 0, object, false});
        return this;
    }
    Arena& a = arena();
    if (!f.object) {
        // The slot holds an empty node until the child closes into it.
        Unit* u = room();
        if (object)
            (new (u->bytes) Object(&a))->m_flags = Entry::kInArena;
        else
            (new (u->bytes) Array(&a))->m_flags = Entry::kInArena;
        uint32_t slot = m_used++;
        m_frames.push_back(Frame{nullptr, slot, m_used, 0, object, false});
        return this;
    }
    Member::Name key = nameOf(f, a, name);
    if (object)
        child = new (a.alloc(sizeof(Object))) Object(&a);
    else
        child = new (a.alloc(sizeof(Array))) Array(&a);
    child->m_flags = Entry::kInArena;
    new (room()->bytes) Member{key, child};
    ++m_used;
    m_frames.push_back(Frame{child, 0, m_used, 0, object, false});
    return this;
}

Parser::Listener* TreeBuilder::onObject(const Utils::StrSlice* name)
{
    return open(true, name);
}

Parser::Listener* TreeBuilder::onArray(const Utils::StrSlice* name)
{
    return open(false, name);
}

inline void TreeBuilder::close()
{
    const Frame& f = m_frames.back();
    Entry* n = node(f);
    if (f.direct) {
        if (f.object) {
            static_cast<Object*>(n)->sorted();
            static_cast<Object*>(n)->fit();
        } else {
            static_cast<Array*>(n)->fit();
        }
    } else if (m_used > f.start) {
        uint32_t count = m_used - f.start;
        if (f.object)
            static_cast<Object*>(n)->takeMembers(arena(), reinterpret_cast<const Member*>(m_scratch + f.start), count,
                                                 f.sorted);
        else
            static_cast<Array*>(n)->takeElements(arena(), m_scratch + f.start, count);
    }
    m_used = f.start;
    m_frames.pop_back();
}

void TreeBuilder::closeAll() noexcept
{
    while (!m_frames.empty()) {
        try {
            close();
        } catch (...) {
            // Without memory for its block the scope is dropped: what it gathered lives in the
            // arena and goes with it.
            m_used = m_frames.back().start;
            m_frames.pop_back();
        }
    }
}

bool TreeBuilder::onEnd()
{
    if (m_closed || m_frames.empty()) return false;
    if (m_frames.size() == 1) {
        // A root fills once: the end of a second text stays unclaimed, which the reader reports;
        // the dummy claims every end and stays open.
        if (m_root->m_flags & Entry::kDummy) {
            ++m_ended;
            return true;
        }
        if (m_root->m_flags & Entry::kFilled) return false;
        close();
        m_root->m_flags |= Entry::kFilled;
        m_closed = true;
    } else {
        close();
    }
    ++m_ended;
    return true;
}

void TreeBuilder::release()
{
    if (m_ended) {
        --m_ended;
        return;
    }
    // Released before its scope ended: the reader gave up.
    if (m_frames.empty()) return;
    closeAll();
    m_closed = true;
}

} // namespace JSON

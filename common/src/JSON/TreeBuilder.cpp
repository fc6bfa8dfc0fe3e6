#include "JSON/TreeBuilder.h"

#include "Exception.h"
#include "JSON/Array.h"
#include "JSON/DummyListener.h"
#include "JSON/Object.h"

namespace JSON {

namespace {
// Takes a subtree refused by a dummy; deleted when the reader pops it.
struct Swallow : DummyListener {
    void release() override { delete this; }
};
} // namespace

TreeBuilder::TreeBuilder(Object& root) noexcept : m_top(&root) {}

TreeBuilder::TreeBuilder(Array& root) noexcept : m_top(&root) {}

void TreeBuilder::onValue(const Utils::StrSlice* value, Kind kind, const Utils::StrSlice* name)
{
    if (!m_top) throwException("JSON::TreeBuilder: value after the root was closed");
    if (m_top->kind() == Kind::Object)
        static_cast<Object*>(m_top)->onValue(value, kind, name);
    else
        static_cast<Array*>(m_top)->onValue(value, kind, name);
}

inline void TreeBuilder::open(Entry* child)
{
    m_outer.push_back(m_top);
    m_top = child;
}

Parser::Listener* TreeBuilder::onObject(const Utils::StrSlice* name)
{
    if (!m_top) throwException("JSON::TreeBuilder: object after the root was closed");
    Object* child = m_top->kind() == Kind::Object ? static_cast<Object*>(m_top)->onObject(name)
                                                  : static_cast<Array*>(m_top)->onObject(name);
    if (child->m_flags & Entry::kDummy) return new Swallow();
    open(child);
    return this;
}

Parser::Listener* TreeBuilder::onArray(const Utils::StrSlice* name)
{
    if (!m_top) throwException("JSON::TreeBuilder: array after the root was closed");
    Array* child = m_top->kind() == Kind::Object ? static_cast<Object*>(m_top)->onArray(name)
                                                 : static_cast<Array*>(m_top)->onArray(name);
    if (child->m_flags & Entry::kDummy) return new Swallow();
    open(child);
    return this;
}

bool TreeBuilder::onEnd()
{
    if (!m_top) return false;
    if (m_top->kind() == Kind::Object) static_cast<Object*>(m_top)->sorted();
    if (m_outer.empty()) {
        // A root fills once: the end of a second text stays unclaimed, which the reader reports.
        if (m_top->m_flags & (Entry::kFilled | Entry::kDummy)) return m_top->m_flags & Entry::kDummy;
        m_top->m_flags |= Entry::kFilled;
        m_top = nullptr;
    } else {
        m_top = m_outer.back();
        m_outer.pop_back();
    }
    return true;
}

} // namespace JSON

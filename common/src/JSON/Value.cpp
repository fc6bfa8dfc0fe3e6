#include "JSON/Value.h"

#include "Exception.h"
#include "JSON/Arena.h"
#include "JSON/Writer.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace JSON {

namespace {
// Process-wide literal texts: values read from text point at them instead of copying.
const char kTrue[] = "true";
const char kFalse[] = "false";
const char kNull[] = "null";
} // namespace

Value::Value(Kind kind, Utils::StrSlice text) : Entry(kind), m_text(""), m_length(0)
{
    size_t n = text.size() > 0 ? size_t(text.size()) : 0;
    if (!n)
        return;
    auto* p = static_cast<char*>(std::malloc(n + 1));
    if (!p)
        throw MemoryException(n + 1);
    std::memcpy(p, text.data(), n);
    p[n] = 0;
    m_text = p;
    m_length = uint32_t(n);
    m_flags |= kHeapText;
}

Value::Value(Placed, Kind kind, const char* text, uint32_t length) noexcept
    : Entry(kind), m_text(text), m_length(length)
{
    m_flags = kInArena;
}

Value::~Value()
{
    if (m_flags & kHeapText)
        std::free(const_cast<char*>(m_text));
}

Value* Value::make(Arena& arena, Kind kind, Utils::StrSlice text)
{
    uint32_t n = text.size() > 0 ? uint32_t(text.size()) : 0;
    const char* t = nullptr;
    if (kind == Kind::Boolean || kind == Kind::Null) {
        if (n == 4 && std::memcmp(text.data(), kTrue, 4) == 0)
            t = kTrue;
        else if (n == 5 && std::memcmp(text.data(), kFalse, 5) == 0)
            t = kFalse;
        else if (n == 4 && std::memcmp(text.data(), kNull, 4) == 0)
            t = kNull;
    }
    if (!t)
        t = arena.copyText(text.data(), n);
    return new (arena.alloc(sizeof(Value))) Value(Placed{}, kind, t, n);
}

void Value::writeText(std::string& target) const
{
    if (m_kind == Kind::String) {
        target.push_back('"');
        appendEscaped(target, Utils::StrSlice(m_text, int32_t(m_length)));
        target.push_back('"');
    } else {
        target.append(m_text, m_length);
    }
}

void Value::write(ArrayBuilder& parent) const
{
    if (parent.first)
        parent.first = false;
    else
        parent.target->push_back(',');
    writeText(*parent.target);
}

void Value::writeNamed(ObjectBuilder& parent, Utils::StrSlice name) const
{
    parent.key(name);
    writeText(*parent.target);
}

Entry* Value::clone() const
{
    return new Value(m_kind, Utils::StrSlice(m_text, int32_t(m_length)));
}

} // namespace JSON

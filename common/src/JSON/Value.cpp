#include "JSON/Value.h"

#include "Exception.h"
#include "JSON/Arena.h"
#include "JSON/ShortCopy.h"
#include "JSON/Writer.h"

#include <cstdlib>
#include <new>

namespace JSON {

namespace {
// Process-wide literal texts: values read from text point at them instead of copying.
const char kTrue[] = "true";
const char kFalse[] = "false";
const char kNull[] = "null";


// n bytes from p to d and a zero after them.
inline void copyTerminated(char* d, const char* p, size_t n) noexcept
{
    ShortCopy::copy(d, p, n);
    d[n] = 0;
}
} // namespace


Value::Value(Kind kind, Utils::StrSlice text) : Entry(kind), m_text("")
{
    uint32_t n = text.size() > 0 ? uint32_t(text.size()) : 0;
    if (!n) return;
    if (n < kInlineFrom) {
        setInline(text.data(), n);
        setLength(n);
        return;
    }
    auto* mem = static_cast<char*>(std::malloc(textBytes(n)));
    if (!mem) throw MemoryException(textBytes(n));
    char* t = textSlot(mem, n);
    copyTerminated(t, text.data(), n);
    m_text = t;
    setLength(n);
    m_flags |= kHeapText;
}

Value::~Value()
{
    if (m_flags & kHeapText)
        std::free(const_cast<char*>(m_shortLength == kLongText ? m_text - sizeof(uint32_t) : m_text));
}

Value* Value::make(Arena& arena, Kind kind, const Utils::StrSlice& text)
{
    uint32_t n = text.size() > 0 ? uint32_t(text.size()) : 0;
    const char* literal = nullptr;
    if (kind == Kind::Boolean || kind == Kind::Null) {
        if (n == 4 && std::memcmp(text.data(), kTrue, 4) == 0)
            literal = kTrue;
        else if (n == 5 && std::memcmp(text.data(), kFalse, 5) == 0)
            literal = kFalse;
        else if (n == 4 && std::memcmp(text.data(), kNull, 4) == 0)
            literal = kNull;
    }
    Value* v;
    if (literal) {
        v = new (arena.alloc(sizeof(Value))) Value(Placed{}, kind, literal);
    } else if (n < kInlineFrom) {
        v = new (arena.alloc(sizeof(Value))) Value(Placed{}, kind, nullptr);
        v->setInline(text.data(), n);
    } else {
        auto* mem = static_cast<char*>(arena.alloc(sizeof(Value) + textBytes(n)));
        char* t = textSlot(mem + sizeof(Value), n);
        copyTerminated(t, text.data(), n);
        v = new (mem) Value(Placed{}, kind, t);
    }
    v->setLength(n);
    return v;
}

void Value::writeText(std::string& target) const
{
    Text t = text();
    if (kind() == Kind::String) {
        target.push_back('"');
        appendEscaped(target, t.slice());
        target.push_back('"');
    } else {
        target.append(t.data(), t.size());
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
    return new Value(kind(), text().slice());
}

} // namespace JSON

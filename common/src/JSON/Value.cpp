/*
 * Builds scalar nodes that own their text and writes scalars out as JSON. Nodes placed in an arena
 * use the same writers and destructor, and the flags tell how a text is held and whether it must
 * be freed.
 */
#include "JSON/Value.h"

#include "Exception.h"
#include "JSON/Arena.h"
#include "JSON/ShortCopy.h"
#include "JSON/Writer.h"

#include <cstdlib>

namespace JSON {

namespace {
// n bytes from p to d and a zero after them.
inline void copyTerminated(char* d, const char* p, size_t n) noexcept
{
    ShortCopy::copy(d, p, n);
    d[n] = 0;
}
} // namespace


Value::Value(Kind kind, Utils::StrSlice text) : Entry(kind)
{
    uint32_t n = text.size() > 0 ? uint32_t(text.size()) : 0;
    // Eleven bytes and their zero just fill the 12-byte body, so a text of 12 bytes already goes
    // to the heap.
    if (n < kInlineFrom) {
        setInline(text.data(), n);
        return;
    }
    auto* mem = static_cast<char*>(std::malloc(n + 1));
    if (!mem) throw MemoryException(n + 1);
    copyTerminated(mem, text.data(), n);
    setOutside(mem, n);
    m_flags |= kHeapText;
}

Value::~Value()
{
    // Inline and arena texts lack this flag, so they are not freed here.
    if (m_flags & kHeapText) std::free(const_cast<char*>(outside()));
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
    // The public constructor copies the text, so the clone does not depend on the source's arena.
    return new Value(kind(), text().slice());
}

} // namespace JSON

#include "JSON/TreeWriter.h"

#include "JSON/Array.h"
#include "JSON/Escape.h"
#include "JSON/Object.h"
#include "JSON/ShortCopy.h"
#include "JSON/Value.h"
#include "JSON/Writer.h"

#include <cstdint>
#include <cstring>

namespace JSON {

namespace {

// Room made beyond what the next piece needs.
constexpr size_t kAhead = 16384;

} // namespace

TreeWriter::TreeWriter(std::string& target) noexcept : m_target(target) {}

TreeWriter::~TreeWriter()
{
    if (m_p) m_target.resize(size_t(m_p - m_target.data()));
}

void TreeWriter::grow(size_t n)
{
    size_t used = m_p ? size_t(m_p - m_target.data()) : m_target.size();
    size_t want = used + n;
    // The storage doubles (without touching it); the room made in it, which the string zeroes,
    // stays a short way ahead of the text.
    if (want > m_target.capacity()) m_target.reserve(want > m_target.capacity() * 2 ? want : m_target.capacity() * 2);
    size_t ahead = want + kAhead < m_target.capacity() ? want + kAhead : m_target.capacity();
    m_target.resize(ahead > want ? ahead : want);
    m_p = m_target.data() + used;
    m_end = m_target.data() + m_target.size();
}

inline void TreeWriter::put(const char* p, size_t n)
{
    ShortCopy::copy(m_p, p, n);
    m_p += n;
}

void TreeWriter::string(const char* p, size_t n)
{
    // Room for the text and the quotes, and for each escape when it comes.
    room(n + 2);
    put('"');
    const char* e = p + n;
    for (;;) {
        const char* q = Escape::scanPlain(p, e);
        put(p, size_t(q - p));
        if (q == e) break;
        char esc = Escape::kTable.c[uint8_t(*q)];
        room(size_t(e - q) + 6);
        *m_p++ = '\\';
        if (esc == 'u') {
            static const char hex[] = "0123456789abcdef";
            char u[5] = {'u', '0', '0', hex[uint8_t(*q) >> 4], hex[uint8_t(*q) & 0xF]};
            std::memcpy(m_p, u, 5);
            m_p += 5;
        } else {
            *m_p++ = esc;
        }
        p = q + 1;
    }
    put('"');
}

void TreeWriter::object(const Object& o)
{
    room(2);
    put('{');
    bool first = true;
    for (const Object::Member& m : o) {
        Text key = m.key();
        room(key.size() + 3);
        if (!first) put(',');
        first = false;
        string(key.data(), key.size());
        room(1);
        put(':');
        entry(*m.entry);
    }
    room(1);
    put('}');
}

void TreeWriter::array(const Array& a)
{
    room(2);
    put('[');
    bool first = true;
    for (const Entry* e : a) {
        if (!first) {
            room(1);
            put(',');
        }
        first = false;
        entry(*e);
    }
    room(1);
    put(']');
}

void TreeWriter::entry(const Entry& e)
{
    switch (e.kind()) {
    case Kind::Object: object(static_cast<const Object&>(e)); return;
    case Kind::Array: array(static_cast<const Array&>(e)); return;
    case Kind::String: {
        Text t = static_cast<const Value&>(e).text();
        string(t.data(), t.size());
        return;
    }
    default: {
        // Numbers, true, false, null, other words and raw text as they are.
        Text t = static_cast<const Value&>(e).text();
        room(t.size());
        put(t.data(), t.size());
        return;
    }
    }
}

} // namespace JSON

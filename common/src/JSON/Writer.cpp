/*
 * Appends JSON keys and string values directly to the target string. The key methods use the first
 * flag to decide on the comma, and appendEscaped() copies plain runs whole, breaking them where a
 * byte needs an escape.
 */
#include "JSON/Writer.h"

#include "JSON/Escape.h"

#include <cstdint>

namespace JSON {

using Escape::kTable;
using Escape::scanPlain;

void appendEscaped(std::string& target, Utils::StrSlice text)
{
    const char* p = text.data();
    size_t n = text.size() > 0 ? size_t(text.size()) : 0;
    // Covers the text unescaped plus two bytes; escapes may still make the string grow.
    if (target.capacity() - target.size() < n + 2) target.reserve(target.size() + n + 2);
    const char* e = p + n;
    const char* run = p;
    for (; (p = scanPlain(p, e)) != e; ++p) {
        char esc = kTable.c[uint8_t(*p)];
        // A stop at a byte with no escape leaves run where it was, so the byte is copied with its
        // run.
        if (!esc) continue;
        if (p != run) target.append(run, size_t(p - run));
        run = p + 1;
        if (esc == 'u') {
            static const char hex[] = "0123456789abcdef";
            char u[6] = {'\\', 'u', '0', '0', hex[uint8_t(*p) >> 4], hex[uint8_t(*p) & 0xF]};
            target.append(u, 6);
        } else {
            char two[2] = {'\\', esc};
            target.append(two, 2);
        }
    }
    if (p != run) target.append(run, size_t(p - run));
}

void ObjectBuilder::key(Utils::StrSlice name)
{
    if (first) {
        first = false;
        target->push_back('"');
    } else {
        target->append(",\"", 2);
    }
    appendEscaped(*target, name);
    target->append("\":", 2);
}

// The name must already be valid inside quotes, as a quote in it would end the key early.
void ObjectBuilder::rawKey(Utils::StrSlice name)
{
    if (first) {
        first = false;
        target->push_back('"');
    } else {
        target->append(",\"", 2);
    }
    if (name.size() > 0) target->append(name.data(), size_t(name.size()));
    target->append("\":", 2);
}

void ObjectBuilder::add(Utils::StrSlice name, Utils::StrSlice text)
{
    key(name);
    target->push_back('"');
    appendEscaped(*target, text);
    target->push_back('"');
}

void ObjectBuilder::addRawKey(Utils::StrSlice name, Utils::StrSlice text)
{
    rawKey(name);
    target->push_back('"');
    appendEscaped(*target, text);
    target->push_back('"');
}

} // namespace JSON

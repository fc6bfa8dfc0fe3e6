#pragma once
// JSON::Writer with its forms JSON::ObjectBuilder and JSON::ArrayBuilder: the state of one object
// or array being written as compact JSON text straight into a string (no tree). Plain values on
// the writer's stack; the target string is not owned. The caller appends the opening bracket of
// the outermost object or array (and of a named nested one, after key()); the builders track
// the separators and the closing bracket. One thread.
#include "Utils/StrSlice.h"

#include <string>

namespace JSON {

class ObjectBuilder;
class ArrayBuilder;

// Appends text with JSON string escaping (no quotes): \b \t \n \f \r \" \\ and \u00xx for the
// other bytes below 0x20; everything else, '/' and UTF-8 included, unchanged.
void appendEscaped(std::string& target, Utils::StrSlice text);

class Writer {
public:
    explicit Writer(std::string* target) noexcept : target(target) {}
    explicit Writer(std::string& target) noexcept : target(&target) {}

    // Starts an object that is the next element of parent: separator, '{'.
    static inline ObjectBuilder openObject(ArrayBuilder& parent);

    std::string* target;
    bool closed = false;
    bool first = true; // nothing written into this object or array yet
};

class ObjectBuilder : public Writer {
public:
    using Writer::Writer;

    // Starts the next member: separator, the escaped name in quotes, ':'.
    void key(Utils::StrSlice name);
    // The same with the name copied as it is.
    void rawKey(Utils::StrSlice name);
    // A member with an escaped string value.
    void add(Utils::StrSlice name, Utils::StrSlice text);
    void addRawKey(Utils::StrSlice name, Utils::StrSlice text);
    // Appends '}' once.
    void close()
    {
        if (!closed) {
            closed = true;
            target->push_back('}');
        }
    }
};

class ArrayBuilder : public Writer {
public:
    using Writer::Writer;

    // Appends ']' once.
    void close()
    {
        if (!closed) {
            closed = true;
            target->push_back(']');
        }
    }
};

// Defined here, so that the tree writers inline it (position-independent code inlines only
// inline functions).
inline ObjectBuilder Writer::openObject(ArrayBuilder& parent)
{
    if (parent.first)
        parent.first = false;
    else
        parent.target->push_back(',');
    parent.target->push_back('{');
    return ObjectBuilder(parent.target);
}

} // namespace JSON

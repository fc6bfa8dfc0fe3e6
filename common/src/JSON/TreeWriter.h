#pragma once
// JSON::TreeWriter: writes a tree as compact JSON text at the end of a string, the way the
// entries' own writers do, without a virtual call per node: the node kinds are dispatched here,
// and the text goes straight into room made in the string, which is trimmed when the writer
// goes. Plain runs of string text are copied whole. One thread.
#include <cstddef>
#include <string>

namespace JSON {

class Array;
class Entry;
class Object;

class TreeWriter {
public:
    explicit TreeWriter(std::string& target) noexcept;
    TreeWriter(const TreeWriter&) = delete;
    TreeWriter& operator=(const TreeWriter&) = delete;
    ~TreeWriter();

    // '{', the members in key order, '}'.
    void object(const Object& o);
    // '[', the elements, ']'.
    void array(const Array& a);
    // An object, an array or a value's text.
    void entry(const Entry& e);

private:
    // At least n bytes of room after m_p.
    void room(size_t n)
    {
        if (size_t(m_end - m_p) < n) [[unlikely]]
            grow(n);
    }
    void grow(size_t n);
    void put(char c) { *m_p++ = c; }
    void put(const char* p, size_t n);
    // A key or string value in quotes, escaped.
    void string(const char* p, size_t n);

    std::string& m_target;
    char* m_p = nullptr;   // the next byte to write
    char* m_end = nullptr; // the end of the room
};

} // namespace JSON

#pragma once
// TKE::ConfigWriter: writes one object of the configuration file: CR LF line ends, four spaces of
// indentation per level, a comma before every member but the first. The caller writes the
// document's "{" CR LF and closes the document with closeDocument(). Plain value; one thread.
#include "Utils/StrSlice.h"

#include <cstdint>
#include <string>
#include <utility>

namespace TKE {

class ConfigWriter {
public:
    // The document's writer over target (empty indentation).
    explicit ConfigWriter(std::string& target) : m_target(&target) {}

    // Member name: separator, indentation plus four spaces, "name": and a blank.
    void key(Utils::StrSlice name);
    void addString(Utils::StrSlice name, Utils::StrSlice value);
    void addUInt64(Utils::StrSlice name, uint64_t value);
    void addBool(Utils::StrSlice name, bool value);
    // Opens a nested object under name; close() it before writing more members here.
    ConfigWriter openObject(Utils::StrSlice name);
    // Closes a nested object: CR LF, its indentation, "}"; once (a second close writes nothing).
    void close();
    // Closes the document: CR LF "}" and no line end.
    void closeDocument();

private:
    ConfigWriter(std::string* target, std::string indent) : m_target(target), m_indent(std::move(indent)) {}

    std::string* m_target;
    std::string m_indent;
    bool m_first = true;
    bool m_closed = false;
};

} // namespace TKE

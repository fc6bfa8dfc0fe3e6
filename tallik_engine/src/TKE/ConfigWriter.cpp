/*
 * Appends JSON members straight to a shared string. A nested writer uses the same string but has
 * its own indentation and first-member flag, so members must be written in document order.
 */
#include "TKE/ConfigWriter.h"

#include "JSON/Writer.h"

namespace TKE {

void ConfigWriter::key(Utils::StrSlice name)
{
    std::string& out = *m_target;
    // The separator goes before a member, so the last one needs no knowledge of being last and
    // leaves no trailing comma.
    if (!m_first) out.append(",\r\n");
    m_first = false;
    out.append(m_indent);
    out.append("    \"");
    JSON::appendEscaped(out, name);
    out.append("\": ");
}

void ConfigWriter::addString(Utils::StrSlice name, Utils::StrSlice value)
{
    key(name);
    m_target->push_back('"');
    JSON::appendEscaped(*m_target, value);
    m_target->push_back('"');
}

void ConfigWriter::addUInt64(Utils::StrSlice name, uint64_t value)
{
    key(name);
    m_target->append(std::to_string(value));
}

void ConfigWriter::addBool(Utils::StrSlice name, bool value)
{
    key(name);
    m_target->append(value ? "true" : "false");
}

ConfigWriter ConfigWriter::openObject(Utils::StrSlice name)
{
    key(name);
    m_target->append("{\r\n");
    // The deeper indentation is also where close() puts the brace: for a first-level object, the
    // name and "}" stand at four spaces and its members at eight.
    return ConfigWriter(m_target, m_indent + "    ");
}

void ConfigWriter::close()
{
    if (m_closed) return;
    m_closed = true;
    m_target->append("\r\n");
    m_target->append(m_indent);
    m_target->push_back('}');
}

void ConfigWriter::closeDocument()
{
    m_target->append("\r\n}");
}

} // namespace TKE

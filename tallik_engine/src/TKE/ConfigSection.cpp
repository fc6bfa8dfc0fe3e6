/*
 * Ties a section's fields to the member object of its name: load() and save() find or open that
 * object, and the overridden readKeys() and writeKeys() handle what is inside.
 */
#include "TKE/ConfigSection.h"

#include "JSON/Object.h"

#include <cstring>

namespace TKE {

void ConfigSection::readKeys(const JSON::Object&) {}

void ConfigSection::writeKeys(ConfigWriter&) const {}

void ConfigSection::load(const JSON::Object& root)
{
    readKeys(root.safeObject(m_name));
}

void ConfigSection::save(ConfigWriter& writer) const
{
    ConfigWriter nested = writer.openObject(m_name);
    writeKeys(nested);
    nested.close();
}

bool ConfigSection::sameName(const ConfigSection& other) const noexcept
{
    // The lengths are compared first, so memcmp stays within both names.
    return m_name.len == other.m_name.len && std::memcmp(m_name.ptr, other.m_name.ptr, m_name.len) == 0;
}

} // namespace TKE

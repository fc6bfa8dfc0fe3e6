#pragma once
// TKE::ConfigSection: one named section of the configuration file with typed fields. The
// configuration keeps the stored sections; readers keep their own copy, fill it with
// AppConfig::loadSection and give it back with AppConfig::saveSection. A copy belongs to one thread.
#include "TKE/ConfigWriter.h"
#include "Utils/StrSlice.h"

#include <cstdint>

namespace JSON {
class Object;
}

namespace TKE {

class ConfigSection {
public:
    static constexpr uint32_t kLoaded = 1;

    // name must point to a constant text.
    explicit ConfigSection(Utils::StrSlice name) noexcept : m_name(name) {}
    ConfigSection(const ConfigSection&) = delete;
    ConfigSection& operator=(const ConfigSection&) = delete;

    // Fills the fields from the section's object; empty in the base.
    virtual void readKeys(const JSON::Object& object);
    // Writes the fields as members of the section's object; empty in the base.
    virtual void writeKeys(ConfigWriter& writer) const;
    virtual ~ConfigSection() = default;
    // readKeys on the member object of root named name() (an empty object when missing).
    virtual void load(const JSON::Object& root);
    // Writes name() as a nested object holding writeKeys.
    virtual void save(ConfigWriter& writer) const;
    // Copies every value field of other (same section kind), not the name nor the flags.
    virtual void copyFrom(const ConfigSection& other) = 0;

    Utils::StrSlice name() const noexcept { return m_name; }
    bool sameName(const ConfigSection& other) const noexcept;
    bool isLoaded() const noexcept { return (flags & kLoaded) != 0; }
    void setLoaded(bool on) noexcept { flags = on ? (flags | kLoaded) : (flags & ~kLoaded); }

    uint32_t flags = 0;

private:
    Utils::StrSlice m_name;
};

} // namespace TKE

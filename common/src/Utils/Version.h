#pragma once
// Utils::Version: a major.minor.build version value. Plain value type; reentrant.
#include <cstdint>
#include <string>

namespace Utils {

class Version {
public:
    Version() noexcept = default;
    Version(int32_t major, int32_t minor, int32_t build) noexcept : major(major), minor(minor), build(build) {}
    // Parses "major.minor.build". Throws std::runtime_error "Version string is malformed" for an
    // empty part and "Wrong format of version string" for any part count but three (a trailing
    // dot adds no part); parts are read with strtol, so non-numeric parts give 0.
    explicit Version(const std::string& text);
    virtual ~Version() = default;
    Version(const Version&) = default;
    Version& operator=(const Version&) = default;

    // "%i.%i.%i".
    std::string toString() const;
    // Orders by major, then minor; with both equal, true when the builds differ at all.
    bool isNewerThan(const Version& other) const noexcept;

    int32_t major = 0;
    int32_t minor = 0;
    int32_t build = 0;
};

} // namespace Utils

#include "Utils/Version.h"

#include "Utils/Format.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace Utils {

Version::Version(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '.') continue;
        if (i == start) throw std::runtime_error("Version string is malformed");
        parts.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    if (start < text.size()) parts.push_back(text.substr(start));
    if (parts.size() != 3) throw std::runtime_error("Wrong format of version string");
    major = static_cast<int32_t>(std::strtol(parts[0].c_str(), nullptr, 10));
    minor = static_cast<int32_t>(std::strtol(parts[1].c_str(), nullptr, 10));
    build = static_cast<int32_t>(std::strtol(parts[2].c_str(), nullptr, 10));
}

std::string Version::toString() const
{
    return format("%i.%i.%i", major, minor, build);
}

bool Version::isNewerThan(const Version& other) const noexcept
{
    if (major != other.major) return major > other.major;
    if (minor != other.minor) return minor > other.minor;
    return build != other.build;
}

} // namespace Utils

#include "Protocols/HTTP/Header.h"

#include "Protocols/HTTP/SliceView.h"
#include "Protocols/HTTP/TextParts.h"

#include <cstring>

namespace Protocols::HTTP {

void Header::onLine(Utils::StrSlice line)
{
    if (firstLine) {
        firstLine = false;
        onFirstLine(line);
        return;
    }
    auto parts = TextParts::split(view(line), ':', true, 2);
    if (parts.size() != 2) return;
    std::string_view name = TextParts::trim(parts[0]);
    std::string_view value = TextParts::trim(parts[1]);
    if (name.empty() || value.empty()) return;
    onHeader(slice(name), slice(value));
}

void Header::onHeader(Utils::StrSlice, Utils::StrSlice) {}

bool isFieldName(std::string_view name) noexcept
{
    if (name.empty()) return false;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        bool alnum = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        if (!alnum && (u == 0 || !std::strchr("!#$%&'*+-.^_`|~", u))) return false;
    }
    return true;
}

bool isFieldValue(std::string_view value) noexcept
{
    for (char c : value) {
        auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t') || u == 0x7F) return false;
    }
    return true;
}

bool appendField(std::string& out, std::string_view name, std::string_view value)
{
    if (!isFieldName(name) || !isFieldValue(value)) return false;
    out.reserve(out.size() + name.size() + value.size() + 4);
    out.append(name).append(": ").append(value).append("\r\n");
    return true;
}

} // namespace Protocols::HTTP

#include "Protocols/HTTP/Header.h"

#include "Protocols/HTTP/SliceView.h"
#include "Protocols/HTTP/TextParts.h"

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

} // namespace Protocols::HTTP

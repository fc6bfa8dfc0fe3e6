#include "Protocols/HTTP/ContentType.h"

#include "Protocols/HTTP/SliceView.h"
#include "Protocols/HTTP/TextParts.h"

namespace Protocols::HTTP {

void parseContentType(ContentType& result, Utils::StrSlice value)
{
    auto parts = TextParts::split(view(value), ';', true, 0);
    if (parts.empty()) return;
    result.type = slice(parts[0]);
    for (size_t i = 1; i < parts.size(); ++i) {
        auto kv = TextParts::split(parts[i], '=', true, 0);
        if (kv.size() != 2) continue;
        if (TextParts::equalsNoCase(TextParts::trim(kv[0]), "charset")) {
            result.charset = slice(TextParts::trim(kv[1]));
            return;
        }
    }
}

} // namespace Protocols::HTTP

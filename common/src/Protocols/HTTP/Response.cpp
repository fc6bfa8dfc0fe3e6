#include "Protocols/HTTP/Response.h"

#include "Exception.h"
#include "Protocols/HTTP/Cursor.h"
#include "Protocols/HTTP/SliceView.h"
#include "Protocols/HTTP/TextParts.h"

#include <cstdint>
#include <string>

namespace Protocols::HTTP {

void Response::onFirstLine(Utils::StrSlice line)
{
    std::string_view text = view(line);
    auto parts = TextParts::split(text, ' ', false, 3);
    if (parts.size() < 2) throw Exception("Bad first line '" + std::string(text) + "' in HTTP response");
    // The leading digits; a code that does not fit in 32 bits is refused, not wrapped.
    const char* pos = parts[1].data();
    uint64_t code = 0;
    if (!Utils::consumeDecimal64(pos, pos + parts[1].size(), code) || code > UINT32_MAX)
        throw Exception("Bad status code '" + std::string(parts[1]) + "' in HTTP response");
    status = static_cast<uint32_t>(code);
    reason = parts.size() > 2 ? slice(parts[2]) : Utils::StrSlice();
}

} // namespace Protocols::HTTP

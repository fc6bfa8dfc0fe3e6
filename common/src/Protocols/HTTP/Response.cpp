#include "Protocols/HTTP/Response.h"

#include "Exception.h"
#include "Protocols/HTTP/SliceView.h"
#include "Protocols/HTTP/TextParts.h"

#include <string>

namespace Protocols::HTTP {

void Response::onFirstLine(Utils::StrSlice line)
{
    std::string_view text = view(line);
    auto parts = TextParts::split(text, ' ', false, 3);
    if (parts.size() < 2) throw Exception("Bad first line '" + std::string(text) + "' in HTTP response");
    status = static_cast<uint32_t>(TextParts::leadingDecimal(parts[1]));
    reason = parts.size() > 2 ? slice(parts[2]) : Utils::StrSlice();
}

} // namespace Protocols::HTTP

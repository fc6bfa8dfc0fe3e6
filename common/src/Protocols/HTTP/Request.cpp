#include "Protocols/HTTP/Request.h"

#include "Exception.h"
#include "Log/Log.h"
#include "Protocols/HTTP/SliceView.h"
#include "Protocols/HTTP/TextParts.h"

#include <string>

namespace Protocols::HTTP {

void Request::onFirstLine(Utils::StrSlice line)
{
    std::string_view text = view(line);
    auto parts = TextParts::split(text, ' ', false, 3);
    if (parts.size() != 3) throw Exception("Bad first line '" + std::string(text) + "' in HTTP request");
    std::string_view m = parts[0];
    if (m == "GET")
        method = GET;
    else if (m == "POST")
        method = POST;
    else if (m == "DELETE")
        method = DELETE;
    else if (m == "HEAD")
        method = HEAD;
    else if (m == "PATCH")
        method = PATCH;
    else
        throw Exception("Bad method '" + std::string(m) + "' in initial line '" + std::string(text) + "'");
    location = slice(parts[1]);
    LOG_DBG("Requested Location: %.*s", static_cast<int>(parts[1].size()), parts[1].data());
}

void Request::onHeader(Utils::StrSlice name, Utils::StrSlice value)
{
    std::string_view n = view(name);
    if (n == "Content-Length")
        contentLength = TextParts::leadingDecimal(view(value));
    else if (n == "Content-Type")
        contentType = value;
    else if (n == "Host")
        host = value;
}

} // namespace Protocols::HTTP

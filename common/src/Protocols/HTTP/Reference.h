#pragma once
// Redirect targets and safe head logging.
#include "Protocols/HTTP/URL.h"

#include <string>
#include <string_view>

namespace Protocols::HTTP {

// The absolute URL text of ref (a Location value) taken relative to base: absolute URLs stay as
// they are; "//host/x", "/x", "x", "../x" and "?q" are resolved against base, dot segments removed.
std::string resolveReference(const URL& base, std::string_view ref);

// A copy of a head for log lines: Authorization, Proxy-Authorization, Cookie and Set-Cookie values
// are replaced by "***", a request line's target by its length and a Location by its host.
std::string maskedHead(std::string_view head);

} // namespace Protocols::HTTP

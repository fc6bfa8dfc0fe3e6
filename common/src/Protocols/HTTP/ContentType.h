#pragma once
// Protocols::HTTP::ContentType: the media type and charset of a Content-Type value, as slices
// into that value.
#include "Utils/StrSlice.h"

namespace Protocols::HTTP {

struct ContentType {
    Utils::StrSlice type;
    Utils::StrSlice charset;
};

// Fills type (first ';' part, untrimmed) and charset (first "charset=" parameter, any case,
// trimmed, quotes kept). Fields that are not found keep their previous content.
void parseContentType(ContentType& result, Utils::StrSlice value);

} // namespace Protocols::HTTP

#pragma once
// Utils::LbLParser: base of line-by-line parsers. parse() hands each line (without its line
// end) to onLine(); lines end at CR, LF, CRLF or LFCR. No state is kept between parse() calls.
#include "Utils/StrSlice.h"

#include <cstddef>

namespace Utils {

class LbLParser {
public:
    virtual void onLine(StrSlice line) = 0;
    virtual ~LbLParser() = default;

    void parse(const char* bytes, size_t count);
    void parse(StrSlice text) { parse(text.ptr, text.len > 0 ? static_cast<size_t>(text.len) : 0); }
};

} // namespace Utils

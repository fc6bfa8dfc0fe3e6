#include "Utils/LbLParser.h"

namespace Utils {

void LbLParser::parse(const char* bytes, size_t count)
{
    size_t start = 0;
    size_t i = 0;
    while (i < count) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        onLine(StrSlice(bytes + start, static_cast<int32_t>(i - start)));
        const char other = c == '\r' ? '\n' : '\r';
        i += (i + 1 < count && bytes[i + 1] == other) ? 2 : 1;
        start = i;
    }
    if (start < count) onLine(StrSlice(bytes + start, static_cast<int32_t>(count - start)));
}

} // namespace Utils

/*
 * Formats printf-style text onto the end of a string; the variadic functions only wrap their
 * arguments and pass them to the va_list one.
 */
#include "Utils/Format.h"

#include <cstdio>

namespace Utils {

void appendFormatV(std::string& out, const char* format, va_list args)
{
    // Short texts are formatted once on the stack; longer ones straight into the string.
    char buf[1024];
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(again, args);
    int n = vsnprintf(buf, sizeof(buf), format, args);
    if (n < 0) {
        va_end(again);
        return;
    }
    if (n < static_cast<int>(sizeof(buf)) - 1) {
        out.append(buf, static_cast<size_t>(n));
    } else {
        size_t at = out.size();
        // The extra byte is for the terminator vsnprintf writes; the last resize drops it again.
        out.resize(at + static_cast<size_t>(n) + 1);
        vsnprintf(out.data() + at, static_cast<size_t>(n) + 1, format, again);
        out.resize(at + static_cast<size_t>(n));
    }
    va_end(again);
}

void appendFormat(std::string& out, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    appendFormatV(out, format, ap);
    va_end(ap);
}

std::string format(const char* format, ...)
{
    std::string out;
    va_list ap;
    va_start(ap, format);
    appendFormatV(out, format, ap);
    va_end(ap);
    return out;
}

} // namespace Utils

#include "Utils/StrBuffer.h"

#include "Utils/Format.h"

namespace Utils {

void StrBuffer::appendFormat(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    appendFormatV(text, format, ap);
    va_end(ap);
}

} // namespace Utils

#include "Exception.h"

#include "Utils/Format.h"

#include <cstdarg>

MemoryException::MemoryException(size_t n)
{
    Utils::appendFormat(message, "Cannot allocate memmory (%i bytes)", static_cast<int>(n));
}

MemoryException::MemoryException(size_t oldSize, size_t newSize)
{
    Utils::appendFormat(message, "Cannot reallocate memmory from %i to %i bytes)", static_cast<int>(oldSize),
                        static_cast<int>(newSize));
}

void throwException(const std::string& text)
{
    throw Exception(text);
}

void throwExceptionf(const char* format, ...)
{
    std::string text;
    va_list ap;
    va_start(ap, format);
    Utils::appendFormatV(text, format, ap);
    va_end(ap);
    throw Exception(std::move(text));
}

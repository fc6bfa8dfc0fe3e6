#include "Log/Logger.h"

#include "Log/Log.h"
#include "Utils/Format.h"

#include <cstdio>

namespace Log {

Logger* Logger::instance()
{
    static Logger* lg = [] { auto* l = new Logger; s_current.store(l); return l; }();
    return lg;
}

void Logger::log(uint32_t level, const char* file, int line, const char* text, size_t len)
{
    if (!(mask() & level)) return;
    std::fprintf(stdout, "[%u] %s:%d %.*s\n", level, file, line, static_cast<int>(len), text);
}

void Logger::setThreadName(const char*) {}

void print(uint32_t level, const char* file, int line, const char* format, ...)
{
    std::string text;
    va_list ap;
    va_start(ap, format);
    Utils::appendFormatV(text, format, ap);
    va_end(ap);
    if (Logger* lg = Logger::current()) lg->log(level, file, line, text.data(), text.size());
}

} // namespace Log

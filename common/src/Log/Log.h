#pragma once
// The call-site test: a disabled level costs one pointer load and one bit test and formats nothing.
//   LOG_WRN("Connection %p lost: %s", this, text.c_str());
#include "Log/Levels.h"
#include "Log/Logger.h"

namespace Log {

// Formats the text and hands it to the process logger; call it only after the call-site test.
void print(uint32_t level, const char* file, int line, const char* format, ...) __attribute__((format(printf, 4, 5)));

inline bool enabled(uint32_t level) noexcept
{
    Logger* lg = Logger::current();
    return lg && (lg->mask() & level);
}

} // namespace Log

#define TK_LOG(level, ...)                                                                                             \
    do {                                                                                                               \
        ::Log::Logger* tkLogger_ = ::Log::Logger::current();                                                           \
        if (tkLogger_ && (tkLogger_->mask() & (level))) ::Log::print((level), __FILE__, __LINE__, __VA_ARGS__);        \
    } while (0)

#define LOG_PNC(...) TK_LOG(::Log::PNC, __VA_ARGS__)
#define LOG_FLT(...) TK_LOG(::Log::FLT, __VA_ARGS__)
#define LOG_WRN(...) TK_LOG(::Log::WRN, __VA_ARGS__)
#define LOG_INF(...) TK_LOG(::Log::INF, __VA_ARGS__)
#define LOG_EVT(...) TK_LOG(::Log::EVT, __VA_ARGS__)
#define LOG_DBG(...) TK_LOG(::Log::DBG, __VA_ARGS__)
#define LOG_MA1(...) TK_LOG(::Log::MA1, __VA_ARGS__)
#define LOG_IO1(...) TK_LOG(::Log::IO1, __VA_ARGS__)
#define LOG_DG2(...) TK_LOG(::Log::DG2, __VA_ARGS__)
#define LOG_MA2(...) TK_LOG(::Log::MA2, __VA_ARGS__)
#define LOG_IO2(...) TK_LOG(::Log::IO2, __VA_ARGS__)
#define LOG_DG3(...) TK_LOG(::Log::DG3, __VA_ARGS__)
#define LOG_MA3(...) TK_LOG(::Log::MA3, __VA_ARGS__)
#define LOG_IO3(...) TK_LOG(::Log::IO3, __VA_ARGS__)

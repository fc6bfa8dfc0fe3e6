#pragma once
// The standard log line and the per-thread name that fills its thread field.
// Any thread may call these; thread names live in thread-local storage, so a thread only ever
// reads or sets its own.
#include "Utils/StrSlice.h"

#include <cstdint>
#include <string>

namespace Log {

// Appends one record in the standard layout:
//   [YYYY-MM-DD hh:mm:ss.mmm] [  thread] [TAG] [BaseName.cpp:123] text\n
// with the calling thread's name (or its OS thread id in hex), the level's tag (or the level in
// decimal when it has none) and a 17-character source field holding the file's base name and line.
void formatLine(std::string& out, uint32_t level, const char* file, int line, Utils::StrSlice text);

// The tag of a level bit ("WRN"), or null for a level without one.
const char* levelTag(uint32_t level) noexcept;

namespace detail {
// Stores the calling thread's name for the thread field (an empty name clears it).
void setCurrentThreadName(Utils::StrSlice name);
// The calling thread's name, empty when it has none.
const std::string& currentThreadName() noexcept;
} // namespace detail

} // namespace Log

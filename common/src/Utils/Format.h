#pragma once
// printf-style appending to byte strings.
#include <cstdarg>
#include <string>

namespace Utils {

// Appends the text formatted by the C printf rules.
void appendFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void appendFormatV(std::string& out, const char* format, va_list args);
// Returns the formatted text.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace Utils

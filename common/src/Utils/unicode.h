#pragma once
// UTF-8 decoding, encoding, validation and upper-casing over the generated case tables.
// Reentrant; the decoder logs malformed input at fault level and yields '?'.
#include "Utils/StrSlice.h"

#include <cstdint>
#include <string>

namespace Utils {

// Decodes the next code point and advances the reader; 0 for an empty reader, '?' (logged) for
// a bad lead byte, a truncated sequence or a bad continuation byte.
uint32_t nextCodePoint(StrSlice& reader);
// The first code point of the slice, without consuming it.
uint32_t firstCodePoint(StrSlice text);
// Appends the UTF-8 form (1 to 6 bytes, up to 0x7FFFFFFF); returns the bytes written. A
// negative value appends nothing.
int appendUtf8(std::string& out, int32_t codePoint);
// True when every lead byte is followed by as many continuation bytes as it announces.
bool isValidUtf8(const void* bytes, int32_t length) noexcept;
bool isValidUtf8(StrSlice text) noexcept;
// Membership in the lower-case, respectively upper-case, letter tables.
bool isLower(uint32_t codePoint) noexcept;
bool isUpper(uint32_t codePoint) noexcept;
// The upper-case counterpart of a lower-case letter; any other code point unchanged.
uint32_t toUpper(uint32_t codePoint) noexcept;
// Appends text with every lower-case letter upper-cased; other code points (and undecodable
// bytes, logged) copied as they are.
void appendUpperUtf8(std::string& out, StrSlice text);
// A malloc'ed, zero-terminated wide (UTF-32) copy of a zero-terminated UTF-8 text; the caller
// free()s it. Invalid UTF-8 gives an empty string. Null only when memory runs out.
wchar_t* utf8ToWide(const char* text);

} // namespace Utils

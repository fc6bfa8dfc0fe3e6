#pragma once
// Base64 of RFC 4648. The encoder writes the standard alphabet; the decoder reads both the
// standard and the URL-safe alphabet and throws Exception on a truncated text or on a character
// outside both. No state.
#include <cstddef>
#include <cstdint>

namespace NCrypt {

// Writes the base64 of count bytes into out and returns the number of characters written; out
// must hold 4 characters per started group of 3 bytes. pad completes the last group with '='.
size_t base64Encode(const void* bytes, size_t count, char* out, bool pad);

// Decodes count characters into out and returns the number of bytes written; out must hold
// 3 bytes per started group of 4 characters. Trailing '=' are dropped; '=' inside means 0.
size_t base64Decode(const char* text, size_t count, uint8_t* out);

} // namespace NCrypt

#pragma once
// Utils::decodeBase64: the foundation's lenient base64 decoder. Reentrant.
#include <cstddef>
#include <cstdint>

namespace Utils {

// Bytes a decoded text of count characters needs: three for every four characters left after the
// trailing '=' are dropped, one for a final pair, two for a final triple.
size_t decodedBase64Size(const char* text, size_t count) noexcept;
// Decodes text into out (sized by decodedBase64Size) and returns the bytes written. Every trailing
// '=' is skipped; '-' and '_' read like '+' and '/'; other characters outside the alphabet are not
// checked (they read as 0). A final single character throws Exception "BASE64 sequence end
// unexpectedly".
size_t decodeBase64(const char* text, size_t count, uint8_t* out);

} // namespace Utils

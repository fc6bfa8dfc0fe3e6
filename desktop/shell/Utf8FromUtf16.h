#pragma once
// utf8FromUtf16: strict UTF-16 to UTF-8: an empty text, or one with an unpaired surrogate, gives
// the empty string. Thread: any.
#include <string>
#include <string_view>

std::string utf8FromUtf16(std::u16string_view text);

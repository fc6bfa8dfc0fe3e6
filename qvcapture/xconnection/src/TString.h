#pragma once
// QVCapture::TString: text that comes from other programs (window titles, class names) made safe: UTF-8
// with every invalid, overlong or surrogate sequence replaced by U+FFFD, cut at a number of
// characters. Latin-1 texts (STRING properties) convert to UTF-8.
#include <cstddef>
#include <string>

namespace QVCapture {

class TString {
public:
    static std::string fromUtf8(const std::string& bytes, size_t maxChars);
    static std::string fromLatin1(const std::string& bytes, size_t maxChars);
};

} // namespace QVCapture

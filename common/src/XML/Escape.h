#pragma once
// Entity escaping for the layers that write XML, and decoding of the five predefined entities.
// Escaping stops at a zero byte: XML cannot carry one.
#include <string>
#include <string_view>

namespace XML {

// Appends c, or its entity for '"', '&', '\'', '<' and '>'.
void escapeChar(std::string& target, char c);
// Every byte of the text through escapeChar.
void appendEscaped(std::string& target, const std::string& text);
void appendEscaped(std::string& target, const char* text);
// Only '&', '<' and '>' are replaced; quotation marks and apostrophes stay.
void appendEscapedText(std::string& target, const std::string& text);
void appendEscapedText(std::string& target, const char* text);
// Appends the text with "&amp;", "&quot;", "&apos;", "&lt;" and "&gt;" replaced by their
// characters; any other '&' is copied unchanged.
void decodeEntities(std::string& target, std::string_view text);
std::string decoded(std::string_view text);

} // namespace XML

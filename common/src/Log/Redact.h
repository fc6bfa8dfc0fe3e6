#pragma once
// What log lines may say of outside text (messages, numbers, links, command lines, pages): the
// reduced forms below, never the text itself. Every form is one line: control characters cannot
// end it or forge the next one.
//   LOG_INF("Opening [%s]", Log::urlHost(url).c_str());
#include <cstddef>
#include <string>
#include <string_view>

namespace Log {

// The longest outside text a line keeps by default.
constexpr size_t kOutsideTextMax = 200;

// Outside text cut to maxBytes (at a character boundary; a cut ends in "...(+N bytes)"), with
// backslash, C0 and C1 control characters, DEL and the Unicode line and paragraph separators
// escaped (\n, \r, \t, \\, \xNN, \u2028).
std::string outsideText(std::string_view text, size_t maxBytes = kOutsideTextMax);
// A private text by its length alone: "<N bytes>".
std::string textSize(std::string_view text);
// A phone number masked to its last two digits: "+1 (555) 010-0188" gives "+*********88"; a
// number of four digits or fewer is masked whole; characters other than digits and a leading +
// are left out.
std::string maskedNumber(std::string_view number);
// A URL as scheme and host (with port): "https://example.org:8443"; user, path, query and
// fragment are left out; "tel:..." and other URLs without an authority give the scheme and ":";
// text that is no URL gives textSize().
std::string urlHost(std::string_view url);

} // namespace Log

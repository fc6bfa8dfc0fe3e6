#pragma once
// XFL::maskSecrets: a copy of a frame's text fit for the log. The hello's userToken value and the
// key material of SDP "a=crypto" lines ("inline:" values) are replaced by asterisks.
#include <cstddef>
#include <string>

namespace XFL {

std::string maskSecrets(const char* text, size_t size);

} // namespace XFL

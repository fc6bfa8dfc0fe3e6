#pragma once
// TKD::OpenPolicy: what the UI may hand to the desktop to open. URLs only of the schemes https,
// http, mailto, tel and tallik; files only when regular (not a symbolic link), without an execute
// bit and not a desktop entry, a script or an executable by name or by content. The desktop's
// opener would run the others.
#include <string>
#include <string_view>

namespace TKD::OpenPolicy {

bool isAllowedUrl(std::string_view url);
// On refusal, why names the reason for the log.
bool isAllowedFile(const std::string& path, const char*& why);

} // namespace TKD::OpenPolicy

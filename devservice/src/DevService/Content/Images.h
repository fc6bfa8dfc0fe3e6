#pragma once
// DevService::Content::Images: scripted images under /content/img/<name>, described by the query:
// "type" the Content-Type sent (default image/png; "none" sends none), "size" the body length
// (default 1000), "status" the answer's status (default 200). The body is bytes(path, size), so a
// test knows what it must receive. The host's knobs add 503s, delays, holds and drops.
#include "DevService/Content/Host.h"

#include <cstddef>
#include <string>

namespace DevService::Content::Images {

inline constexpr const char* kPrefix = "/content/img/";

// The body of the image at path (decoded, without the query) of this size: seeded bytes.
std::string bytes(const std::string& path, size_t size);

void install(Host& host);

} // namespace DevService::Content::Images

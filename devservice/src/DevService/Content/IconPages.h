#pragma once
// DevService::Content::IconPages: HTML pages under /content/page/ whose link and meta tags name site
// icons in the arrangements an icon finder meets: every accepted rel and meta name, other cases,
// tags closed with "/>", absolute, root, relative, dot-segment and network-path references, a
// duplicate; a redirect to that page; a 200 kB page with one icon early and one past 64 KiB, with a length and without; a page
// cut by a zero byte; a page without icons. Other paths under the prefix answer 404.
#include "DevService/Content/Host.h"

#include <cstddef>

namespace DevService::Content::IconPages {

inline constexpr const char* kIcons = "/content/page/site/index.html";
inline constexpr const char* kMoved = "/content/page/moved"; // 302 to kIcons
inline constexpr const char* kLong = "/content/page/long";
// The long page without a length: its body ends when the connection closes.
inline constexpr const char* kLongUnframed = "/content/page/long-unframed";
inline constexpr const char* kZeroByte = "/content/page/zero";
inline constexpr const char* kNoIcons = "/content/page/none";
inline constexpr size_t kLongSize = 200 * 1024;
// Where the long page's second icon tag starts.
inline constexpr size_t kLongLateTag = 150 * 1024;

void install(Host& host);

} // namespace DevService::Content::IconPages

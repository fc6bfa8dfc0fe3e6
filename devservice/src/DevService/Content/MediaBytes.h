#pragma once
// DevService::Content::answerBytes: answers a GET with a whole body or, for "Range: bytes=a-" or
// "bytes=a-b", the 206 part of it (416 past the end); always with "Accept-Ranges: bytes".
#include "DevService/Http.h"

#include <string>

namespace DevService::Content {

void answerBytes(const HttpRequest& req, HttpResponse& res, const std::string& body, const std::string& type);

} // namespace DevService::Content

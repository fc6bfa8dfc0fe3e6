#pragma once
// Protocols::HTTP::Request: parser of a request head (the server side of an upgrade). The
// slices point into the caller's text, which must outlive the object.
#include "Protocols/HTTP/Header.h"

#include <cstdint>

namespace Protocols::HTTP {

class Request : public Header {
public:
    // Parsed method codes (they differ from the request-line codes of URL).
    enum Method : uint32_t { GET = 1, POST = 2, DELETE = 3, HEAD = 4, PATCH = 5 };

    // Throws "Bad first line '...' in HTTP request" or "Bad method '...' in initial line '...'".
    void onFirstLine(Utils::StrSlice line) override;
    void onHeader(Utils::StrSlice name, Utils::StrSlice value) override;

    uint32_t method = 0;
    Utils::StrSlice location;
    Utils::StrSlice host;
    uint64_t contentLength = 0;
    Utils::StrSlice contentType;
};

} // namespace Protocols::HTTP

#pragma once
// DevService::Storage::Reply: an answer of the storage routes. Besides a text body it can stream a
// byte range of a stored file, cut the body after some bytes, or never answer.
#include "DevService/Http.h"

#include <cstdint>
#include <optional>
#include <string>

namespace DevService::Storage {

struct Reply : HttpResponse {
    // A stored file's bytes [fileOffset, fileOffset + fileLength) are the body when filePath is set.
    std::string filePath;
    uint64_t fileOffset = 0;
    uint64_t fileLength = 0;
    // Body bytes sent before the TCP connection is cut without a TLS close.
    std::optional<uint64_t> cutAfter;
};

} // namespace DevService::Storage

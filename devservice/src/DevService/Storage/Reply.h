#pragma once
// DevService::Storage::Reply: an answer of the storage routes. Besides a text body it can stream a
// byte range of a stored file, cut the body after some bytes, never answer, or be held back until
// the module lets it go.
#include "DevService/Http.h"

#include <cstdint>
#include <functional>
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
    // When set, the connection hands it the sending of this reply instead of sending it now.
    std::function<void(std::function<void()> send)> hold;
};

} // namespace DevService::Storage

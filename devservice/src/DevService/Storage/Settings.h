#pragma once
// DevService::Storage::Settings: the file storage module's settings; tests shorten or change them.
#include <cstdint>
#include <string>

namespace DevService::Storage {

struct Settings {
    // Path of the storage base on its origin: {base} = https://host:port + basePath.
    std::string basePath = "/v1";
    std::string host = "127.0.0.1";
    // Uploads whose body is larger are refused (413) before the body is read.
    uint64_t maxUploadBytes = 320ull * 1024 * 1024;
    // A user's Bearer is refused this long after it was issued (and then deleted).
    uint64_t bearerLifetimeSec = 7ull * 24 * 3600;
    // File bytes per write of a download.
    uint32_t sendChunk = 256 * 1024;
};

} // namespace DevService::Storage

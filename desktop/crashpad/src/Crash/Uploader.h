#pragma once
// Crash::Uploader: posts one report of the database to the crash-report service as a multipart
// form: the token and each annotation as text fields, the dump as "upload_file_minidump", and
// each attachment under its own name. Blocks on an event loop of its own until the answer.
// Thread: the caller's.
#include <cstdint>
#include <string>

namespace Crash {

class Uploader {
public:
    struct Result {
        bool ok = false;
        uint32_t status = 0;
        std::string body; // the service's answer (the report id)
        std::string error;
    };

    // Time-out of each read and write of the request.
    static constexpr uint32_t kIOTimeoutSeconds = 30;

    static Result upload(const std::string& url, const std::string& token, const std::string& reportDir);
};

} // namespace Crash

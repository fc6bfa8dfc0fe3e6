#pragma once
// DevService::Crash::Settings: the crash-report route's own HTTPS listener.
#include <cstdint>
#include <string>

namespace DevService::Crash {

struct Settings {
    uint16_t port = 6098;          // 0: an ephemeral port
    std::string token;             // uploads must carry it; empty: every upload is refused
    uint64_t maxBytes = 32u << 20; // larger uploads are refused (413) before they are read
    std::string dataDir;           // empty: the main server's; reports go to <dataDir>/crash-reports

    // TK_CRASH_PORT and TK_CRASH_TOKEN of the environment over the defaults.
    static Settings fromEnvironment();
};

} // namespace DevService::Crash

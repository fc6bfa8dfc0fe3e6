#pragma once
// DevService::WebApi::Settings: the web API module's settings; tests shorten or change them.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace DevService::WebApi {

struct Settings {
    std::string basePath = "/api/v4";
    // API client credentials the signatures and the token endpoint are checked against
    // (development values of the local stand-in; 16 and 48 lower-case hex digits).
    std::string clientId = "5d1e7a0c93b24f68";
    std::string clientSecret = "9f3c2a71e8b04d56a1c7e2f90b3d4a58c6e1f2a3b4c5d6e7";
    uint32_t maxClockSkewSec = 600; // a signed call's "_t" may be this far from the server clock
    uint32_t hashDifficulty = 2;    // leading zero hex digits asked of the proof of work
    uint32_t powTtlSec = 300;
    uint32_t codeTtlSec = 600;
    uint32_t maxCodeAttempts = 5;
    uint32_t signupTokenTtlSec = 3600;
    uint32_t accessTokenTtlSec = 3600;
    uint32_t qrSessionTtlSec = 300;
    // A QR pull is held this long before it answers "not yet" (the client waits 60 s).
    uint32_t qrPullHoldMs = 25000;
    // A check of a challenge session whose call has not arrived is held this long (the client
    // waits 90 s).
    uint32_t challengeHoldMs = 60000;
    // Replies after the upload that carry only the file id before one carries its URL (0: the
    // upload's own reply carries it, as the UI's uploads expect).
    uint32_t uploadUrlAfterPolls = 0;
    size_t maxUploadBytes = 64u * 1024 * 1024;
    // Key of the sign-up tokens; empty: a random key per process.
    std::string signupKey;
    std::string demoPhone = "+12025550100";
    std::string stableInstaller = "TK_installer.exe";
    // A second HTTPS listener for installer downloads that can drop a body mid-way.
    bool downloadHost = true;
    bool printCodes = true;          // verification codes and challenge digits go to the console
    std::ostream* console = nullptr; // where they go; null: stdout
    // How the console names a control command for this process: program, the command, then args
    // (shell words: the program's path, the data folder).
    std::string controlProgram = "devservice";
    std::string controlArgs;
};

} // namespace DevService::WebApi

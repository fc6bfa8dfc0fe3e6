#pragma once
// DevService::Chat::Settings: the chat server module's settings; tests shorten or change them.
#include <cstdint>
#include <map>
#include <string>

namespace DevService::Chat {

struct Settings {
    // Path of the upgrade request that opens a chat session.
    std::string path = "/chat";
    // Connection time-out announced to the client at login (seconds); 0 is sent as it is.
    uint32_t connectionTimeoutSec = 240;
    // Roster type announced at login.
    uint32_t rosterType = 1;
    // Storage group of the login answer; sent only when storageUrl is not empty.
    std::string storageUrl = "https://127.0.0.1/storage";
    std::string storageSecond;
    std::string storageThird;
    uint32_t storageLifetimeSec = 31536000;
    // Largest packet accepted from a client.
    uint32_t maxPacket = 0x800000;
    // Tokens of the demo users by login; a demo user without one gets a random token at each
    // start (only its hash is stored).
    std::map<std::string, std::string> demoTokens;
    bool announceDemo = true; // print the demo logins and tokens at start (stdout)
    // After the final login Ok the session is announced ready (ObjectInfo kind 2, command 5).
    bool sessionReady = true;
};

} // namespace DevService::Chat

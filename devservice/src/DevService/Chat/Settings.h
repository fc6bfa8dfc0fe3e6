#pragma once
// DevService::Chat::Settings: the chat server module's settings; tests shorten or change them.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace DevService::Chat {

struct Settings {
    // Path of the upgrade request that opens a chat session.
    std::string path = "/chat";
    // Connection time-out announced to the client at login (seconds); 0 is sent as it is. A session
    // that sends nothing for this long is dropped (0: never).
    uint32_t connectionTimeoutSec = 240;
    // Roster type announced at login.
    uint32_t rosterType = 1;
    // Storage group of the login answer when no storage grant is set (Module::setStorageGrant);
    // sent only when storageUrl is not empty.
    std::string storageUrl = "https://127.0.0.1/storage";
    std::string storageSecond;
    std::string storageThird;
    uint32_t storageLifetimeSec = 31536000;
    // An upgraded connection that has not logged in this long after the upgrade is dropped (a
    // logged-in one once it has sent nothing for the announced time-out).
    uint32_t loginTimeoutMs = 30000;
    // Largest packet accepted from a client.
    uint32_t maxPacket = 0x800000;
    // A session whose unsent packets pass this is dropped: its client does not read.
    size_t maxQueueBytes = 32u * 1024 * 1024;
    // Tokens of the demo users by login; a demo user without one gets a random token at each
    // start (only its hash is stored).
    std::map<std::string, std::string> demoTokens;
    bool announceDemo = true; // print the demo logins and tokens at start (stdout)
};

} // namespace DevService::Chat

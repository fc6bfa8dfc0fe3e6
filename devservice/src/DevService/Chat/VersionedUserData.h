#pragma once
// DevService::Chat::VersionedUserData: saves of account user data whose key is versioned (key 1,
// the favourites). A save names the version it was merged with: a stale one is refused (Error
// 409) and changes nothing; a current one is stored under a new, higher version, which the Ok
// carries (entry 11) and which the user's other sessions get with the data. Handlers on the
// server's I/O thread.
#include <cstdint>
#include <string>

namespace DevService::Chat {

class Connection;
class Module;

class VersionedUserData {
public:
    static constexpr uint32_t kFavourites = 1;
    static constexpr uint32_t kVersionExpired = 409;
    static bool isVersioned(uint32_t key) { return key == kFavourites; }

    explicit VersionedUserData(Module& module);

    // A UserData packet of a versioned key.
    void onSave(Connection& c, const std::string& request);

private:
    Module& m;
};

} // namespace DevService::Chat

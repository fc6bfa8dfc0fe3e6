#pragma once
// KVC4D::StorageSettings: where and how the file storage is reached. Each transfer keeps its own
// copy, taken when it is made. authString is a credential: it is never logged.
#include <cstdint>
#include <string>

namespace KVC4D {

struct StorageSettings {
    enum AuthType : int32_t { NoAuth = 0, Basic = 1, Bearer = 2 };

    // Time-to-live of the default record, seconds (one year).
    static constexpr uint32_t kDefaultLifecycleTTL = 31536000;

    // Base address; request paths are appended to it as text.
    std::string url;
    // Container that uploads are stored in ("container_sid").
    std::string containerSID;
    int32_t authType = NoAuth;
    // Basic: "user:password"; Bearer: the token.
    std::string authString;
    // Seconds after which the storage deletes an upload ("lifecycle_ttl").
    uint32_t lifecycleTTL = kDefaultLifecycleTTL;
};

} // namespace KVC4D

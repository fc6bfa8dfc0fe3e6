#pragma once
// ZAZ::StorageConfig: the storage configuration of the login's OK response (group key 84),
// handed to the listener's zazStorageInfo: where attachments are stored and how the storage
// client authorises itself. A plain value; third is a secret and is never logged.
#include <cstdint>
#include <string>

namespace ZAZ {

struct StorageConfig {
    std::string first;            // key 85: the storage's base URL
    std::string second;           // key 86: the container uploads go into
    uint32_t constant = 2;        // the authorisation kind: always 2 (Bearer)
    std::string third;            // key 87: the Bearer string
    uint32_t lifetime = 31536000; // key 88: seconds before the storage deletes an upload
};

} // namespace ZAZ

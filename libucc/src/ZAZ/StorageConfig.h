#pragma once
// ZAZ::StorageConfig: the storage configuration of the login's OK response (group key 84),
// handed to the listener's zazStorageInfo. A plain value.
#include <cstdint>
#include <string>

namespace ZAZ {

struct StorageConfig {
    std::string first;  // key 85
    std::string second; // key 86
    uint32_t constant = 2;
    std::string third;            // key 87
    uint32_t lifetime = 31536000; // key 88, seconds
};

} // namespace ZAZ

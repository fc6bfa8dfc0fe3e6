#pragma once
// ZAZ::ProgressStatus: the result of a request (and of one item of a longer answer), built on the
// stack and passed by pointer to the completions and listener events; receivers copy what they keep.
#include "ZAZ/ChatID.h"

#include <cstdint>
#include <string>

namespace ZAZ {

struct ProgressStatus {
    enum Code : uint32_t { Item = 2, Ok = 3, Failed = 4 };
    // Error code of a local abort ("Command aborted"); server codes carry kServerCode.
    static constexpr uint32_t kAborted = 0x10004;
    static constexpr uint32_t kServerCode = 0x800000;

    // The result of a request that never reached the server or lost its connection.
    static ProgressStatus aborted();

    uint32_t code = 0;
    uint32_t errorCode = 0;
    uint32_t kind = 0;
    ChatID objectId;
    uint64_t objectOwner = 0;
    uint64_t timeStamp = 0;
    uint64_t value = 0;
    uintptr_t further[7] = {};
    std::string text;
};

} // namespace ZAZ

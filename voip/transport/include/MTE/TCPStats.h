#pragma once
// qv::MTE::TCPStats: the byte counters of a media TCP connection (screen sharing over TCP or a
// gateway tunnel). Only ever increased; read from any thread.
#include "RefObj.h"

#include <atomic>
#include <cstdint>

namespace qv::MTE {

struct TCPStats : RefObj {
    using Ptr = RefObj::Ptr<TCPStats>;
    std::atomic<uint64_t> bytesSent{0};
    std::atomic<uint64_t> bytesReceived{0};
};

} // namespace qv::MTE

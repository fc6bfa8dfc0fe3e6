#pragma once
// QVCodec::CodecSettings: the process-wide settings of the screen codec: the encoders' tile compare
// mode, the display copies of the last bandwidth balance and compare type, and the console's
// pending clear-screen request. Atomics, written by the debug console, read by codec threads.
#include <atomic>
#include <cstdint>

namespace QVCodec::CodecSettings {

inline std::atomic<int32_t> blockCompareMode{6};
inline std::atomic<int32_t> lastBwBalance{0};
inline std::atomic<int32_t> lastCompareType{0};
inline std::atomic<uint32_t> clearScreenColor{0};
inline std::atomic<bool> clearScreenPending{false};

} // namespace QVCodec::CodecSettings

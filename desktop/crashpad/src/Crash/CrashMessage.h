#pragma once
// Crash::CrashMessage: what a crashing thread's signal handler sends the handler program over
// their socket pair: only values a signal handler can take without calls that may lock. The
// handler answers with one byte (kAck) once the dump is written; until then the crashed process
// waits, so its memory can still be read.
#include <cstdint>

namespace Crash {

struct CrashMessage {
    static constexpr uint32_t kMagic = 0x524B4354; // "TCKR"
    static constexpr uint32_t kMaxRegisters = 40;
    static constexpr uint8_t kAck = 'A';

    uint32_t magic = kMagic;
    int32_t signal = 0;
    int32_t code = 0;
    int32_t tid = 0;
    uint64_t address = 0;
    uint32_t registerCount = 0;
    // Index of the stack pointer among the registers, or kMaxRegisters when unknown.
    uint32_t stackPointerIndex = kMaxRegisters;
    uint64_t registers[kMaxRegisters] = {};
};

} // namespace Crash

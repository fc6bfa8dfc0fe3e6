#pragma once
// Crash::DumpFormat: the layout of our crash dumps ("minidump.tkd"), written by the handler
// program and read by whoever analyses a report. All numbers are little-endian.
//
//   file    = header section*
//   header  = magic "TKDUMP01" (8 bytes), u32 version (1), u32 section count
//   section = u32 type, u32 flags (0), u64 payload length, payload
//
// Sections, each at most once except Stack:
//   1 Exception: i32 signal, i32 si_code, u64 fault address, i32 thread id, u32 register count,
//                u64 registers[count] (x86-64: the ucontext gregs in their REG_* order;
//                AArch64: x0-x30, sp, pc, pstate)
//   2 Process:   i32 process id, u32 length, executable path bytes
//   3 Threads:   u32 count, then per thread: i32 thread id, u32 name length, name bytes
//   4 Maps:      the text of /proc/<pid>/maps as it was at the crash
//   5 Stack:     i32 thread id, u64 start address, u64 length, the bytes read from there; the
//                crashed thread's first, then one per thread that waited in the kernel
//
// A reader skips sections of types it does not know by their length.
#include <cstdint>

namespace Crash::DumpFormat {

constexpr char kMagic[8] = {'T', 'K', 'D', 'U', 'M', 'P', '0', '1'};
constexpr uint32_t kVersion = 1;

enum Section : uint32_t {
    Exception = 1,
    Process = 2,
    Threads = 3,
    Maps = 4,
    Stack = 5,
};

// The window of the crashed thread's stack that is kept: from the stack pointer less the red
// zone, up to this many bytes, never past the end of the stack's mapping.
constexpr uint64_t kRedZone = 128;
constexpr uint64_t kStackWindow = 64 * 1024;

} // namespace Crash::DumpFormat

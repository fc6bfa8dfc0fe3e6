#pragma once
// The benchmark's own malloc family and anonymous mmap, munmap and mremap (interposed over the C
// library's): while a measurement runs, it adds up the usable size of every block allocated and
// freed, and the bytes mapped and unmapped, and keeps the peak. Everything that allocates through
// malloc or operator new (the C++ runtime's operator new calls malloc) or maps pages itself is
// seen. One measurement at a time; the measured code should run on one thread.
#include <cstddef>
#include <functional>

namespace HeapPeak {

// Runs body on a fresh thread (so no per-thread cache of earlier runs serves it) and returns the
// most bytes it had in use at once.
size_t measure(const std::function<void()>& body);

} // namespace HeapPeak

#pragma once
// NIC::ImageFiles: the cache's whole-file reads and writes. A write goes to a temporary file beside
// the target (owner read and write only) that is renamed over it, so a reader never meets half a
// file. Failures are logged at FLT and answered false.
#include "Utils/Buffer.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace NIC::ImageFiles {

// The file's bytes into out; an empty file counts as a failure.
bool read(const std::string& path, Utils::Buffer& out);
bool write(const std::string& path, const uint8_t* bytes, size_t size);
// When meta was last modified more than a day ago, sets both files' times to now (errors ignored).
void refreshTimes(const std::string& meta, const std::string& data);

} // namespace NIC::ImageFiles

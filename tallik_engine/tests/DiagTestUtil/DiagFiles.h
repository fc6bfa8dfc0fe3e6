#pragma once
// Helpers of the diagnostics tests: whole files written and read, modification times set, and the
// entry names of a zip read by minizip.
#include "TestSupport/ReadFile.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace DiagTest {

inline void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

using TestSupport::readFile;

// Sets the last write time to seconds since 1970.
inline void setWritten(const std::filesystem::path& path, int64_t seconds)
{
    auto sys = std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
    std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(sys));
}

// Entry names of a package in their order; empty when it cannot be opened.
inline std::vector<std::string> zipEntries(const std::filesystem::path& package)
{
    std::vector<std::string> names;
    unzFile z = unzOpen64(package.c_str());
    if (!z) return names;
    for (int rc = unzGoToFirstFile(z); rc == UNZ_OK; rc = unzGoToNextFile(z)) {
        char name[1024];
        unz_file_info64 info;
        unzGetCurrentFileInfo64(z, &info, name, sizeof(name), nullptr, 0, nullptr, 0);
        names.emplace_back(name, std::min<size_t>(info.size_filename, sizeof(name) - 1));
    }
    unzClose(z);
    return names;
}

} // namespace DiagTest

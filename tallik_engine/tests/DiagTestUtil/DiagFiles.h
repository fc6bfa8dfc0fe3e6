#pragma once
// Helpers of the diagnostics tests: whole files written and read, and modification times set.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace DiagTest {

inline void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sets the last write time to seconds since 1970.
inline void setWritten(const std::filesystem::path& path, int64_t seconds)
{
    auto sys = std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
    std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(sys));
}

} // namespace DiagTest

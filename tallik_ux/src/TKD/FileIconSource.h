#pragma once
// TKD::FileIconSource: the platform's shell icons of files as PNG bytes. The shell installs one;
// without it every path has no icon. Called on the engine thread.
#include <cstdint>
#include <string>
#include <vector>

namespace TKD {

class FileIconSource {
public:
    virtual ~FileIconSource() = default;
    // The PNG bytes of the path's icon; empty when it has none.
    virtual std::vector<uint8_t> iconPng(const std::string& path) = 0;

    // The installed source, or null. install() before the first loader and keep it while loaders
    // run; install(nullptr) removes it.
    static FileIconSource* current() noexcept;
    static void install(FileIconSource* source) noexcept;
};

} // namespace TKD

#pragma once
// Fuzz::scratchDir(prefix): one scratch folder per process under the temporary folder ($TMPDIR:
// the test runner gives each run a folder of its own and empties it afterwards), made on the first
// call and removed at a normal exit.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Fuzz {

inline const std::filesystem::path& scratchDir(const char* prefix)
{
    static const std::filesystem::path root = [prefix] {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchDir(""), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return root;
}

} // namespace Fuzz

#pragma once
// Fuzz::scratchDir(prefix): one scratch folder per process under the temporary folder ($TMPDIR:
// the test runner gives each run a folder of its own and empties it afterwards), made on the first
// call and removed at a normal exit.
#include "TestSupport/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Fuzz {

inline const std::filesystem::path& scratchDir(const char* prefix)
{
    static const TestSupport::TempDir dir(prefix);
    static const std::filesystem::path root = [] {
        if (dir.path.empty()) std::abort();
        return std::filesystem::path(dir.path);
    }();
    return root;
}

} // namespace Fuzz

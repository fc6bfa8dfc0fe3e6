#pragma once
// A data folder of its own for each devservice test, removed with everything in it.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace DevServiceTest {

struct TempDir {
    TempDir()
    {
        char tmpl[] = "/tmp/devservice-test-XXXXXX";
        if (const char* p = ::mkdtemp(tmpl)) path = p;
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path;
};

} // namespace DevServiceTest

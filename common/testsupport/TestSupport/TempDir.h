#pragma once
// TestSupport::TempDir: a fresh folder below the system's temporary folder (mode 0700), removed
// with everything in it at the end unless kept; path is empty when it could not be made.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace TestSupport {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "tk-test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!path.empty() && !m_keep) std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Leaves the folder in place at the end (for a look afterwards).
    void keep() noexcept { m_keep = true; }

    std::string file(const std::string& name) const { return path + "/" + name; }
    // Writes content to the file name below the folder (making its folders); returns its path.
    std::string write(const std::string& name, const std::string& content) const
    {
        const std::string p = file(name);
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(p).parent_path(), ec);
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }

    std::string path;

private:
    bool m_keep = false;
};

} // namespace TestSupport

#pragma once
// TestSupport::TempDir: a fresh folder below the system's temporary folder (mode 0700), removed
// with everything in it at the end unless kept; path is empty when it could not be made.
// A test process that dies (a crash, a kill) runs no destructor: beside each folder a file
// "<folder>.tk-owner" names the process that made it (its pid and start time), and each new
// folder first removes the folders, and their owner files, of processes that no longer run.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace TestSupport {

class TempDir {
public:
    static constexpr const char* kOwnerSuffix = ".tk-owner";

    explicit TempDir(const std::string& prefix = "tk-test")
    {
        const std::filesystem::path tmp = std::filesystem::temp_directory_path();
        removeOrphans(tmp);
        std::string pattern = (tmp / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) return;
        path = pattern;
        // Whole or not at all: a sweep that read half of it would take the owner for gone.
        std::error_code ec;
        std::ofstream(path + kOwnerSuffix + ".part") << ownerOf(::getpid());
        std::filesystem::rename(path + kOwnerSuffix + ".part", path + kOwnerSuffix, ec);
    }
    ~TempDir()
    {
        std::error_code ec;
        if (path.empty() || m_keep) return;
        std::filesystem::remove_all(path, ec);
        std::filesystem::remove(path + kOwnerSuffix, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Leaves the folder in place at the end (for a look afterwards), and to no later sweep.
    void keep() noexcept
    {
        m_keep = true;
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove(path + kOwnerSuffix, ec);
    }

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

    // "<pid> <start time>" of a running process, empty when none runs with that pid.
    static std::string ownerOf(pid_t pid)
    {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t name = stat.rfind(')');
        if (name == std::string::npos) return {};
        // After the name: state, then fields 4 to 22; field 22 is the start time.
        std::istringstream fields(stat.substr(name + 1));
        std::string field;
        for (int i = 3; i <= 22 && fields >> field; ++i) {}
        return std::to_string(pid) + " " + field;
    }

    // Removes the folders below tmp whose owner file names a process that no longer runs.
    static void removeOrphans(const std::filesystem::path& tmp)
    {
        std::error_code ec;
        const std::string suffix = kOwnerSuffix;
        for (auto it = std::filesystem::directory_iterator(tmp, ec); !ec && it != std::filesystem::directory_iterator();
             it.increment(ec)) {
            const std::string owned = it->path().string();
            if (owned.size() <= suffix.size() || owned.compare(owned.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            std::string owner;
            std::ifstream in(owned);
            std::getline(in, owner);
            pid_t pid = 0;
            if (!(std::istringstream(owner) >> pid) || pid <= 0 || ownerOf(pid) == owner) continue;
            std::error_code ignored;
            std::filesystem::remove_all(owned.substr(0, owned.size() - suffix.size()), ignored);
            std::filesystem::remove(owned, ignored);
        }
    }

    std::string path;

private:
    bool m_keep = false;
};

} // namespace TestSupport

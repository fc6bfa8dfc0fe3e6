#pragma once
// DesktopTest::waitForText: blocks until the file holds text, woken by inotify events of its
// folder; limit only guards against a hang. readFile: the whole file, empty when missing.
// countEntries: a folder's entries.
#include "TestSupport/ReadFile.h"
#include "TestSupport/TempDir.h"

#include <sys/inotify.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace DesktopTest {

inline size_t countEntries(const std::string& dir)
{
    std::error_code ec;
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         ++it)
        ++n;
    return n;
}

using TestSupport::readFile;

inline bool waitForText(const std::string& path, const std::string& text,
                        std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    int fd = ::inotify_init1(IN_CLOEXEC);
    const std::string dir = std::filesystem::path(path).parent_path().string();
    ::inotify_add_watch(fd, dir.c_str(), IN_MODIFY | IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool found = false;
    while (!(found = readFile(path).find(text) != std::string::npos)) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) > 0) {
            char buf[4096];
            [[maybe_unused]] ssize_t n = ::read(fd, buf, sizeof buf);
        }
    }
    ::close(fd);
    return found;
}

} // namespace DesktopTest

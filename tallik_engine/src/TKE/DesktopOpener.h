#pragma once
// TKE::DesktopOpener: hands a file to the desktop's handler for its type ("xdg-open <file>"),
// started with an argument vector (no shell), so a downloaded installer is opened the way the
// user's desktop opens such files instead of being executed. The platform's
// Application::startUpdate uses it on Linux. Any thread.
#include <string>

#include <sys/types.h>

namespace TKE {

class DesktopOpener {
public:
    // Starts program with the single argument path (a relative path gets "./" in front, so it
    // can never read as an option). The child's pid, or -1 with errorText set.
    static pid_t spawn(const std::string& path, std::string& errorText, const std::string& program = "xdg-open");
    // spawn() with the default program; the child is reaped on a detached thread.
    static void open(const std::string& path, std::string& errorText);
};

} // namespace TKE

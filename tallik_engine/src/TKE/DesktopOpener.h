#pragma once
// TKE::DesktopOpener: hands a URL or a file to the desktop's handler for its type
// ("xdg-open <target>"), started with an argument vector (no shell), so a downloaded installer is
// opened the way the user's desktop opens such files instead of being executed. The platform's
// Application::startUpdate and the shell's URL and file openers use it on Linux. Any thread.
#include <string>

#include <sys/types.h>

namespace TKE {

class DesktopOpener {
public:
    // Starts program with the single argument target: a URL ("scheme:...") as it is, a file by its
    // absolute path (a relative one is taken from the current folder). Neither can start with "-",
    // so it never reads as an option (xdg-open takes no "--"). Logs a URL's scheme and host only.
    // The child's pid, or -1 with errorText set (and, when given, errorCode to the errno value).
    static pid_t spawn(const std::string& target, std::string& errorText, const std::string& program = "xdg-open",
                       int* errorCode = nullptr);
    // spawn() with the default program; the child is reaped on a detached thread.
    static void open(const std::string& target, std::string& errorText, int* errorCode = nullptr);

    // True for "scheme:..." (a letter, then letters, digits, "+", "-" or ".", then ":").
    static bool isUrl(const std::string& target) noexcept;
    // What the log may show of a target: "scheme://host" of a URL, "scheme:" of one without a
    // host, "a file" for a path.
    static std::string described(const std::string& target);
};

} // namespace TKE

#include "TKD/OpenPolicy.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>

namespace TKD::OpenPolicy {

namespace {

std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool hasRunnableExtension(const std::string& path)
{
    static const std::array<std::string_view, 19> kRunnable = {
        ".desktop", ".sh", ".bash", ".zsh", ".csh", ".ksh", ".fish", ".py", ".pl", ".rb", ".php",
        ".run", ".bin", ".appimage", ".jar", ".exe", ".bat", ".cmd", ".elf"};
    size_t slash = path.find_last_of('/');
    std::string name = lower(slash == std::string::npos ? path : path.substr(slash + 1));
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return false;
    std::string_view ext(name.data() + dot, name.size() - dot);
    return std::find(kRunnable.begin(), kRunnable.end(), ext) != kRunnable.end();
}

// "#!", ELF, or a desktop entry's group header at the start.
bool hasRunnableContent(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char head[64] = {};
    in.read(head, sizeof(head));
    std::string_view h(head, static_cast<size_t>(in.gcount()));
    if (h.starts_with("#!") || h.starts_with("\x7f" "ELF"))
        return true;
    size_t first = h.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && h.substr(first).starts_with("[Desktop Entry]");
}

} // namespace

bool isAllowedUrl(std::string_view url)
{
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return false;
    std::string scheme = lower(url.substr(0, colon));
    if (scheme == "https" || scheme == "http" || scheme == "tallik")
        return url.substr(colon + 1).starts_with("//") || scheme == "tallik";
    return scheme == "mailto" || scheme == "tel";
}

bool isAllowedFile(const std::string& path, const char*& why)
{
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) {
        why = "not found";
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        why = "a symbolic link";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        return false;
    }
    if (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) {
        why = "executable";
        return false;
    }
    if (hasRunnableExtension(path) || hasRunnableContent(path)) {
        why = "a program, script or desktop entry";
        return false;
    }
    return true;
}

} // namespace TKD::OpenPolicy

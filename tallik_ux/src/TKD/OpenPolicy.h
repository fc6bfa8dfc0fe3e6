#pragma once
// TKD::OpenPolicy: what the UI may hand to the desktop to open. URLs only of the schemes https,
// http, mailto, tel and tallik. Files only of passive content (pictures, pdf, office documents,
// plain text, audio, video), decided by the bytes read through the one descriptor that is
// checked, and only when the name's extension is one of that content's (the desktop's opener
// goes by the name): anything else gets its folder shown instead. The file is opened with
// O_NOFOLLOW below a folder walked from "/" without links, and handed on by that path only when
// neither the file nor any folder above it can be changed by another user (owned by the user or
// root, not writable by others): the path the desktop resolves again names what was checked.
// (/proc/self/fd/N is not handed on: the program xdg-open starts is often not its child and
// goes by the name for the type.)
#include <string>
#include <string_view>

namespace TKD::OpenPolicy {

bool isAllowedUrl(std::string_view url);

enum class FileAction { Open, ShowFolder, Refuse };

struct FileDecision {
    FileAction action = FileAction::Refuse;
    // The checked file (Open) or its folder (ShowFolder), without links.
    std::string path;
    // Why the file is not opened, for the log.
    const char* why = "";
};

// What to do with an absolute path the UI asks to open.
FileDecision decideFile(const std::string& path);

} // namespace TKD::OpenPolicy

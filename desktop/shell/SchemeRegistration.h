#pragma once
// SchemeRegistration: the desktop entry <data home>/applications/tallik.desktop through which the
// desktop hands "tallik:" and "tel:" links to this executable ("Exec=<exe> -- %u"). install()
// writes it when it is missing or names another executable, by Utils::SafeFile (a temporary
// beside it renamed into place). Thread: any (no state but the paths).
#include <string>

class SchemeRegistration {
public:
    static constexpr const char* kFileName = "tallik.desktop";

    // dataHome: $XDG_DATA_HOME, else $HOME/.local/share (see defaultDataHome).
    SchemeRegistration(std::string dataHome, std::string exePath);

    static std::string defaultDataHome();

    const std::string& entryPath() const { return m_entry; }
    // The entry's whole text for this executable.
    std::string entryText() const;
    // False when the entry could not be written, or the executable's path cannot stand in an
    // entry (a line break); logged.
    bool install() const;

private:
    std::string m_entry;
    std::string m_exe;
};

#pragma once
// Autostart: start with the desktop session through the XDG autostart entry
// <config home>/autostart/tallik.desktop, whose Exec= names the executable in double quotes. It is
// on exactly when the entry names this executable. Writes go by Utils::SafeFile (a temporary beside
// it renamed into place); one that fails is told to Utils::WriteFaults as a file not written, under
// storeName(). Thread: any (no state but the paths).
#include <cstddef>
#include <string>

class Autostart {
public:
    // configHome: $XDG_CONFIG_HOME, else $HOME/.config (see defaultConfigHome).
    Autostart(std::string configHome, std::string exePath);

    static std::string defaultConfigHome();

    const std::string& entryPath() const { return m_entry; }
    // Logged at PNC when the autostart folder cannot be read, the entry or its Exec= line is
    // missing or longer than kMaxValue bytes, or the Exec= value names no one program.
    bool isOn() const;
    static constexpr size_t kMaxValue = 512;
    // False when the entry could not be written or removed (logged).
    bool set(bool on) const;
    // What the person is told could not be saved.
    std::string storeName() const;

    // The Exec= value for path: quoted, with ", `, $ and \ escaped and % doubled, then \ doubled
    // for the entry's string type; empty for a path with a line break (set(true) then fails).
    static std::string execValue(const std::string& path);
    // The program of an Exec= value written by execValue, or of an unquoted one-word value; empty
    // when it is neither.
    static std::string programOf(const std::string& value);

private:
    std::string m_entry;
    std::string m_exe;
};

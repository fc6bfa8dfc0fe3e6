/*
 * Builds the desktop entry's path and text, and install() brings the file on disk in line with
 * them. A file that already matches is left untouched, so calling it at every start is cheap.
 */
#include "SchemeRegistration.h"

#include "Autostart.h"
#include "Log/Log.h"
#include "Utils/SafeFile.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

SchemeRegistration::SchemeRegistration(std::string dataHome, std::string exePath)
    : m_entry(std::move(dataHome) + "/applications/" + kFileName), m_exe(std::move(exePath))
{}

std::string SchemeRegistration::defaultDataHome()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute path counts; an empty or relative value falls through to HOME.
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share";
}

std::string SchemeRegistration::entryText() const
{
    // The Exec value as the start-up entry writes it: quoted, a "%" of the path already doubled.
    return "[Desktop Entry]\nType=Application\nName=Tallik\nExec=" + Autostart::execValue(m_exe) +
           " -- %u\nTerminal=false\nNoDisplay=true\nMimeType=x-scheme-handler/tallik;x-scheme-handler/tel;\n";
}

bool SchemeRegistration::install() const
{
    // A line break would end the Exec line in the middle of the path.
    if (m_exe.empty() || m_exe.find_first_of("\r\n") != std::string::npos) {
        LOG_WRN("Link entry not written: the program's path cannot stand in it");
        return false;
    }
    const std::string text = entryText();
    {
        std::ifstream in(m_entry);
        std::stringstream current;
        current << in.rdbuf();
        // The whole text is compared, so any difference leads to a rewrite. A file that cannot be
        // opened leaves the stream failed and is written too.
        if (in && current.str() == text) return true;
    }
    std::error_code ec;
    // The error is not checked here, since a missing folder shows up as a failed write below.
    std::filesystem::create_directories(m_entry.substr(0, m_entry.rfind('/')), ec);
    int err = 0;
    if (!Utils::SafeFile::writeAll(m_entry, text, 0644, err)) {
        LOG_WRN("Failed to write link entry [%s]: %s", m_entry.c_str(), std::strerror(err));
        return false;
    }
    LOG_INF("Link entry written [%s]", m_entry.c_str());
    return true;
}

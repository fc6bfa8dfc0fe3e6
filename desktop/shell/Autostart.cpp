#include "Autostart.h"

#include "Log/Log.h"
#include "Utils/SafeFile.h"
#include "Utils/WriteFaults.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

Autostart::Autostart(std::string configHome, std::string exePath)
    : m_entry(std::move(configHome) + "/autostart/tallik.desktop"), m_exe(std::move(exePath))
{}

std::string Autostart::defaultConfigHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.config";
}

std::string Autostart::execValue(const std::string& path)
{
    // A line break would end the Exec= line (and could add lines of its own).
    if (path.find_first_of("\n\r") != std::string::npos) return {};
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
        // A lone % would start a field code.
        if (c == '%') quoted += '%';
    }
    quoted += '"';
    std::string value;
    for (char c : quoted) {
        if (c == '\\') value += '\\';
        value += c;
    }
    return value;
}

std::string Autostart::programOf(const std::string& value)
{
    std::string unescaped;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == '\\') ++i;
        unescaped += value[i];
    }
    // Unquoted: one plain word names the program (a space, a field code or a reserved character
    // would make it something else).
    if (!unescaped.empty() && unescaped.front() != '"')
        return unescaped.find_first_of(" \t\"'\\$`%") == std::string::npos ? unescaped : std::string();
    if (unescaped.size() < 2) return {};
    std::string program;
    for (size_t i = 1; i < unescaped.size(); ++i) {
        char c = unescaped[i];
        if (c == '\\' && i + 1 < unescaped.size()) {
            program += unescaped[++i];
            continue;
        }
        if (c == '"') return i + 1 == unescaped.size() ? program : std::string();
        if (c == '%') {
            if (i + 1 == unescaped.size() || unescaped[i + 1] != '%') return {};
            ++i;
        }
        program += c;
    }
    return {};
}

std::string Autostart::storeName() const
{
    return "the start at login entry (" + m_entry + ")";
}

bool Autostart::isOn() const
{
    const std::string dir = m_entry.substr(0, m_entry.rfind('/'));
    if (::access(dir.c_str(), R_OK | X_OK) != 0) {
        LOG_PNC("Failed to open start up registry key.");
        return false;
    }
    std::ifstream in(m_entry);
    std::string line;
    std::string value;
    bool found = false;
    while (in && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("Exec=", 0) == 0) {
            value = line.substr(5);
            found = true;
            break;
        }
    }
    if (!found || value.size() > kMaxValue) {
        LOG_PNC("Failed to get start up registry data.");
        return false;
    }
    const std::string program = programOf(value);
    if (program.empty()) {
        LOG_PNC("Start up registry data is not a string");
        return false;
    }
    return program == m_exe;
}

bool Autostart::set(bool on) const
{
    LOG_INF("Set start up value %u", on ? 1u : 0u);
    if (!on) {
        if (::unlink(m_entry.c_str()) == 0 || errno == ENOENT) return true;
        LOG_PNC("Failed to remove start up data from registry");
        return false;
    }
    const std::string exec = execValue(m_exe);
    if (exec.empty()) {
        LOG_PNC("Start up entry not written: the program's path has a line break");
        return false;
    }
    const std::string dir = m_entry.substr(0, m_entry.rfind('/'));
    ::mkdir(dir.substr(0, dir.rfind('/')).c_str(), 0700);
    ::mkdir(dir.c_str(), 0700);
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        LOG_PNC("Failed to open registry key.");
        return false;
    }
    const std::string text = "[Desktop Entry]\nType=Application\nName=Tallik\nExec=" + exec +
                             "\nX-GNOME-Autostart-enabled=true\n";
    int err = 0;
    if (!Utils::SafeFile::writeAll(m_entry, text, 0644, err)) {
        LOG_PNC("Failed to set start up data to registry");
        LOG_WRN("Start up entry [%s] not written: %s", m_entry.c_str(), std::strerror(err));
        Utils::WriteFaults::instance().notWritten(storeName(), err);
        return false;
    }
    return true;
}

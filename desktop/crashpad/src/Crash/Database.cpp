#include "Crash/Database.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Crash {

namespace {

bool makeDir(const std::string& path, std::string& error)
{
    if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    }
    error = path + ": " + std::strerror(errno ? errno : ENOTDIR);
    return false;
}

std::string randomHex(size_t bytes)
{
    std::string raw(bytes, '\0');
    size_t got = 0;
    while (got < bytes) {
        ssize_t n = ::getrandom(raw.data() + got, bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        got += static_cast<size_t>(n);
    }
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : raw) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool writePrivate(const std::string& path, const std::string& text, std::string& error)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (!ok) error = path + ": " + std::strerror(errno);
    ::close(fd);
    return ok;
}

bool plainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

} // namespace

bool Database::initialize(std::string& error)
{
    if (!makeDir(m_path, error) || !makeDir(m_path + "/pending", error) || !makeDir(m_path + "/completed", error))
        return false;
    std::string idPath = m_path + "/client_id";
    std::ifstream in(idPath);
    std::getline(in, m_clientId);
    if (m_clientId.size() == 32) return true;
    m_clientId = randomHex(16);
    if (m_clientId.empty()) {
        error = "no random bytes";
        return false;
    }
    return writePrivate(idPath, m_clientId + "\n", error);
}

std::string Database::newReport(std::string& error)
{
    std::string id = randomHex(16);
    if (id.empty()) {
        error = "no random bytes";
        return {};
    }
    std::string dir = pendingDir(id);
    if (!makeDir(dir, error) || !makeDir(dir + "/attachments", error)) return {};
    return id;
}

std::vector<std::string> Database::pendingReports() const
{
    std::vector<std::string> ids;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(m_path + "/pending", ec))
        if (e.is_directory(ec) && fs::exists(e.path() / "minidump.tkd", ec)) ids.push_back(e.path().filename());
    return ids;
}

bool Database::markCompleted(const std::string& id, std::string& error)
{
    if (::rename(pendingDir(id).c_str(), completedDir(id).c_str()) == 0) return true;
    error = completedDir(id) + ": " + std::strerror(errno);
    return false;
}

void Database::removePending()
{
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(m_path + "/pending", ec))
        if (e.is_directory(ec) && !e.is_symlink(ec)) fs::remove_all(e.path(), ec);
}

bool Database::writeAnnotations(const std::string& reportDir, const Annotations& a, std::string& error)
{
    std::string text;
    for (const auto& [key, value] : a) {
        if (key == "token") continue;
        text += key + "=" + value + "\n";
    }
    return writePrivate(reportDir + "/annotations", text, error);
}

Database::Annotations Database::readAnnotations(const std::string& reportDir)
{
    Annotations a;
    std::ifstream in(reportDir + "/annotations");
    std::string line;
    while (std::getline(in, line)) {
        size_t eq = line.find('=');
        if (eq != std::string::npos && line.compare(0, eq, "token") != 0) a[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return a;
}

bool Database::addAttachment(const std::string& reportDir, const std::string& name, const std::string& from,
                             std::string& error, size_t maxBytes)
{
    if (!plainName(name)) {
        error = "bad attachment name [" + name + "]";
        return false;
    }
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        error = from + ": can't read";
        return false;
    }
    in.seekg(0, std::ios::end);
    const auto size = static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0));
    const bool cut = size > maxBytes;
    // One byte before the kept part tells whether it starts a line.
    in.seekg(cut ? static_cast<std::streamoff>(size - maxBytes - 1) : 0, std::ios::beg);
    std::ostringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    if (cut) {
        // From the first whole line on.
        size_t nl = text.find('\n');
        text.erase(0, nl == std::string::npos ? text.size() : nl + 1);
    }
    return writePrivate(reportDir + "/attachments/" + name, text, error);
}

std::vector<std::pair<std::string, std::string>> Database::attachments(const std::string& reportDir)
{
    std::vector<std::pair<std::string, std::string>> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(reportDir + "/attachments", ec))
        if (e.is_regular_file(ec)) out.emplace_back(e.path().filename(), e.path());
    return out;
}

} // namespace Crash

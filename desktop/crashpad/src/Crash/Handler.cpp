#include "Crash/Handler.h"

#include "Crash/DumpWriter.h"
#include "Crash/Uploader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Crash {

namespace {

// How long the handler waits for the crashed process to end before it copies the attachments.
constexpr int kExitWaitMs = 10000;
constexpr size_t kMaxAnnotationsBytes = 65536;
// A report carries the end of each attachment (the log): the lines before the crash.
constexpr size_t kAttachmentTailBytes = 256 * 1024;

bool startsWith(const char* arg, const char* prefix, const char*& rest)
{
    size_t n = std::strlen(prefix);
    if (std::strncmp(arg, prefix, n) != 0) return false;
    rest = arg + n;
    return true;
}

bool number(const char* text, long& out)
{
    char* end = nullptr;
    errno = 0;
    out = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && out >= 0;
}

void report(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "crashpad_handler: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
}

} // namespace

bool Handler::parse(int argc, char** argv, Options& out, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const char* v = nullptr;
        long n = 0;
        if (startsWith(argv[i], "--database=", v)) {
            out.database = v;
        } else if (startsWith(argv[i], "--url=", v)) {
            out.url = v;
        } else if (startsWith(argv[i], "--attachment=", v)) {
            const char* eq = std::strchr(v, '=');
            if (!eq || eq == v) {
                error = std::string("bad attachment ") + v;
                return false;
            }
            out.attachments.emplace_back(std::string(v, eq), eq + 1);
        } else if (startsWith(argv[i], "--fd=", v) && number(v, n)) {
            out.fd = static_cast<int>(n);
        } else if (startsWith(argv[i], "--pid=", v) && number(v, n) && n > 0) {
            out.pid = static_cast<pid_t>(n);
        } else {
            error = std::string("unknown argument ") + argv[i];
            return false;
        }
    }
    if (out.database.empty() || out.fd < 0 || out.pid <= 0) {
        error = "--database, --fd and --pid are needed";
        return false;
    }
    return true;
}

int Handler::run()
{
    std::string error;
    if (!readAnnotations()) return 1;
    if (!m_db.initialize(error)) {
        report("can't open the database", error);
        return 1;
    }
    uploadPending();
    for (;;) {
        CrashMessage m;
        ssize_t n = ::recv(m_options.fd, &m, sizeof m, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0; // the process ended
        if (n != static_cast<ssize_t>(sizeof m) || m.magic != CrashMessage::kMagic) {
            report("bad crash message", std::to_string(n) + " bytes");
            continue;
        }
        onCrash(m);
    }
}

bool Handler::readAnnotations()
{
    std::string text(kMaxAnnotationsBytes, '\0');
    ssize_t n;
    do {
        n = ::recv(m_options.fd, text.data(), text.size(), 0);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        report("no annotations", n < 0 ? std::strerror(errno) : "");
        return false;
    }
    text.resize(static_cast<size_t>(n));
    size_t at = 0;
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(at, nl - at);
        at = nl + 1;
        size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "token")
            m_token = value;
        else
            m_annotations[key] = value;
    }
    return true;
}

void Handler::uploadPending()
{
    for (const std::string& id : m_db.pendingReports()) upload(id);
}

bool Handler::upload(const std::string& id)
{
    if (m_options.url.empty()) return false;
    Uploader::Result r = Uploader::upload(m_options.url, m_token, m_db.pendingDir(id));
    if (!r.ok) {
        report("upload failed, the report stays pending", r.error);
        return false;
    }
    std::string error;
    if (!m_db.markCompleted(id, error)) {
        report("can't complete the report", error);
        return false;
    }
    return true;
}

void Handler::onCrash(const CrashMessage& message)
{
    std::string error;
    std::string id = m_db.newReport(error);
    if (id.empty()) report("can't make a report", error);
    std::string dir = m_db.pendingDir(id);
    bool written = !id.empty() && DumpWriter::write(m_options.pid, message, dir + "/minidump.tkd", error);
    if (!error.empty()) report("dump", error);
    uint8_t ack = CrashMessage::kAck;
    (void)::send(m_options.fd, &ack, 1, MSG_NOSIGNAL);
    if (!written) return;
    // The process re-raises its signal after the acknowledgement; its log is complete once the
    // socket closes.
    pollfd p{m_options.fd, POLLRDHUP, 0};
    (void)::poll(&p, 1, kExitWaitMs);
    if (!Database::writeAnnotations(dir, m_annotations, error)) report("annotations", error);
    for (const auto& [name, path] : m_options.attachments)
        if (!Database::addAttachment(dir, name, path, error, kAttachmentTailBytes)) report("attachment", error);
    upload(id);
}

} // namespace Crash

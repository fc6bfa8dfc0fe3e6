#pragma once
// Crash::Database: the report folder <base>/crashpad/db. A report is a folder pending/<id>/ with
// "minidump.tkd", "annotations" (key=value lines, the upload token never among them) and
// attachments/<name>; once the service took it, it moves to completed/<id>/ (pruned by the program's
// file rotation). Folders are 0700,
// files 0600. "client_id" holds the installation's random report client id.
// Thread: one user at a time (the reporter at start, then the handler program).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Crash {

class Database {
public:
    using Annotations = std::map<std::string, std::string>;

    explicit Database(std::string path) : m_path(std::move(path)) {}

    // Creates the folders and the client id when missing; false with the reason in error.
    bool initialize(std::string& error);
    const std::string& path() const { return m_path; }
    const std::string& clientId() const { return m_clientId; }

    // A new, empty report folder under pending/; its id, or empty on failure.
    std::string newReport(std::string& error);
    std::vector<std::string> pendingReports() const;
    std::string pendingDir(const std::string& id) const { return m_path + "/pending/" + id; }
    std::string completedDir(const std::string& id) const { return m_path + "/completed/" + id; }
    bool markCompleted(const std::string& id, std::string& error);
    // Deletes every report that waits in pending/ (the user declined to send them).
    void removePending();

    static bool writeAnnotations(const std::string& reportDir, const Annotations& a, std::string& error);
    static Annotations readAnnotations(const std::string& reportDir);
    // Copies the file at from into the report's attachments as name (a plain file name): its last
    // maxBytes at most, from the first line that starts in them.
    static bool addAttachment(const std::string& reportDir, const std::string& name, const std::string& from,
                              std::string& error, size_t maxBytes = SIZE_MAX);
    // Attachment names and paths of a report.
    static std::vector<std::pair<std::string, std::string>> attachments(const std::string& reportDir);

private:
    std::string m_path;
    std::string m_clientId;
};

} // namespace Crash

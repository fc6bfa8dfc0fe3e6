#pragma once
// Crash::Handler: the handler program's work. It serves one process: it reads the annotations
// that process sends first on the socket, uploads reports left in the database, then waits for a
// crash message. On one it writes the dump, acknowledges it (the crashed thread waits for that),
// waits for the process to end, keeps the end of each attachment as it was then (the last 256 KiB
// of the log) and uploads the report.
// It ends when the socket closes. Thread: the program's main thread.
#include "Crash/CrashMessage.h"
#include "Crash/Database.h"

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace Crash {

class Handler {
public:
    struct Options {
        std::string database;
        std::string url;                                              // empty: reports stay pending
        std::vector<std::pair<std::string, std::string>> attachments; // name, path
        int fd = -1;
        pid_t pid = 0;
    };

    // --database=DIR --url=URL --attachment=NAME=PATH (repeatable) --fd=N --pid=N
    static bool parse(int argc, char** argv, Options& out, std::string& error);

    explicit Handler(Options options) : m_options(std::move(options)), m_db(m_options.database) {}
    // The exit code of the program.
    int run();

private:
    bool readAnnotations();
    void uploadPending();
    bool upload(const std::string& id);
    void onCrash(const CrashMessage& message);

    Options m_options;
    Database m_db;
    Database::Annotations m_annotations;
    std::string m_token;
};

} // namespace Crash

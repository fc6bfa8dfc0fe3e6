#pragma once
// The crash reporter of the program: starts the handler program "crashpad_handler" with the
// report database, the upload URL and the log file, gives it the annotations over a socket pair
// (never on its command line), lets it read this process (PR_SET_PTRACER) and catches SIGSEGV,
// SIGBUS, SIGILL, SIGFPE and SIGABRT on an alternate stack. A caught signal sends only its
// number, code, address, thread id and registers to the handler, waits a bounded time for the
// handler's acknowledgement and is raised again with the default action.
// Thread: start and stop on the thread that delivers the configuration's ready notification. The
// alternate stacks are per thread (Utils::SignalStack): that thread's at the start, every named
// thread's when it names itself.
#include <string>

struct CrashStartParameters {
    std::string url; // empty: defaultCrashUploadUrl()
    // False: reports stay in the database (no answer yet to sending them).
    bool upload = true;
    std::string token;
    std::string appName = "Tallik";
    std::string appVersion;
    std::string installationId;
    std::string subscriptionId;
    std::string handlerPath;  // <application directory>/crashpad_handler
    std::string databaseBase; // <data>: the database is <data>/crashpad/db
    std::string attachment;   // the log file
};

// "https://<host>:6098" from the build's crash-report host setting; empty when none is set.
std::string defaultCrashUploadUrl();
// The build's upload token setting (empty when none is set).
std::string defaultCrashUploadToken();

bool startCrashpad(const CrashStartParameters& params);
// Creates <base>/crashpad (and any missing parents) and <base>/crashpad/db; dbPath gets the latter.
bool prepareCrashpadDirectories(const std::string& base, std::string& dbPath);
// Puts the previous signal actions back; false when the handlers were not installed.
bool stopCrashpad();

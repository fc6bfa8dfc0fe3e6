#pragma once
// DevService::Crash::Module: the crash-report service: multipart POSTs on a listener of its own
// (same certificates as the main server), the upload token compared in constant time, each part
// stored as <dataDir>/crash-reports/<id>/part-<n> with a manifest, answered 200 with the report
// id. Knobs make it refuse (503), drop (200 without storing) or go silent (no answer). The test
// view lists reports at GET /crash/reports and serves a part at GET /crash/reports/<id>/<name>,
// both only with the upload token as the query's "token". Reports live on disk only: the view and
// reports() read them from there (those of earlier runs on the data folder too).
// Handlers run on its server's I/O thread; knobs and the readers below on any thread.
#include "DevService/Crash/Settings.h"
#include "DevService/Server.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace DevService::Crash {

class Module {
public:
    enum class Mode { Accept, Refuse, Drop, Silence };

    struct Part {
        std::string name;
        std::string filename;
        std::string contentType;
        std::string data;
        uint64_t size = 0;
    };
    struct Report {
        std::string id;
        std::vector<Part> parts;
        const Part* part(const std::string& name) const;
    };

    // Starts its own server at once.
    Module(Server& main, Settings settings);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    uint16_t port() const { return m_server->port(); }
    std::string url() const { return m_server->baseUrl(); }
    const Settings& settings() const { return m_settings; }

    void setMode(Mode mode);
    // Uploads answered so far (stored, dropped, refused for any reason).
    uint64_t uploadsSeen() const;
    // The stored reports, oldest first, read from disk.
    std::vector<Report> reports() const;
    // Waits until count uploads were seen or limit passes; true when they were.
    bool waitForUploads(uint64_t count, std::chrono::milliseconds limit) const;

private:
    void upload(const HttpRequest& req, HttpResponse& res);
    void list(HttpResponse& res) const;
    void part(const HttpRequest& req, HttpResponse& res) const;
    bool store(Report& report, std::string& error);
    void counted();
    // The stored reports from their manifests; with the parts' bytes when data is set.
    std::vector<Report> load(bool data) const;
    bool tokenGiven(const HttpRequest& req, HttpResponse& res) const;

    Settings m_settings;
    std::unique_ptr<Server> m_server;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    Mode m_mode = Mode::Accept;
    uint64_t m_seen = 0;
    uint64_t m_next = 1;
};

// Starts the module and prints its address; null (with the reason on stderr) when its listener
// cannot be opened, so the rest of the service still runs.
std::shared_ptr<Module> install(Server& server, Settings settings = Settings::fromEnvironment());

} // namespace DevService::Crash

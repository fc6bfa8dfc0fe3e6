#pragma once
// DevService::Content::Host: the scripted content host on the service's own HTTPS server: the areas
// (images, icon pages, media, plug-in packages …) each install their routes through serve(), one
// call per area, before the server starts. Every request of an area is recorded, and per-path knobs
// let a test make the next answers fail with a status (503 N times), come late, be held unanswered
// or be cut off without an answer. The same routes answer on a second listener (cutUrl) that can
// cut a body part-way. Handlers run on the server's I/O thread; knobs and readers on any thread.
// Destroy the host before the server.
#include "DevService/Http.h"
#include "DevService/Server.h"
#include "DevService/WebApi/DownloadHost.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace DevService::Content {

class Host {
public:
    struct Seen {
        std::string method;
        std::string path;   // percent-decoded
        std::string target; // as sent, with its query
        std::string range;  // the Range header, when sent
    };

    explicit Host(Server& server);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    Server& server() { return m_server; }
    // "https://127.0.0.1:port" + path
    std::string url(const std::string& path) const { return m_server.baseUrl() + path; }
    // The same path on the listener whose bodies the cut knob shortens (one request per connection).
    std::string cutUrl(const std::string& path) const;

    // Installs a route (Server::route's patterns) whose requests are recorded and obey the knobs.
    void serve(const std::string& method, const std::string& pattern, Handler handler);

    // Knobs, per decoded path. The next `times` requests answer `status` (text/plain, no content).
    void fail(const std::string& path, uint32_t times, int status = 503);
    // Answers come this much later.
    void delay(const std::string& path, std::chrono::milliseconds by);
    // Requests are read and never answered (the connection stays open until the client closes it).
    void hold(const std::string& path, bool on = true);
    // Connections are closed without an answer.
    void drop(const std::string& path, bool on = true);
    // Answers on the cut listener send the head and only this many body bytes, then the connection
    // is cut without a TLS close.
    void cut(const std::string& path, size_t bodyBytes);
    // Back to plain answers everywhere.
    void reset();

    std::vector<Seen> requests() const;
    // Requests seen for path so far.
    size_t count(const std::string& path) const;
    // Waits until `total` requests were seen in all or `limit` passes; true when they were.
    bool waitForRequests(size_t total, std::chrono::milliseconds limit) const;

private:
    struct Knobs {
        uint32_t failTimes = 0;
        int failStatus = 503;
        uint32_t delayMs = 0;
        bool hold = false;
        bool drop = false;
        std::optional<size_t> cutAfter;
    };
    void answer(const HttpRequest& req, HttpResponse& res, const Handler& handler);

    Server& m_server;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_seen;
    std::map<std::string, Knobs> m_knobs;
    std::vector<Seen> m_requests;
    std::optional<size_t> m_nextCut; // the cut of the answer being sent (I/O thread)
    std::unique_ptr<WebApi::DownloadHost> m_cutHost;
};

// The host on server (install areas on it before server.start(); keep it while the server runs).
std::shared_ptr<Host> install(Server& server);

} // namespace DevService::Content

/*
 * Puts a recording and fault-injecting layer between the server's routes and the area handlers.
 * serve() wraps each handler so that requests pass through answer(), which logs them and applies
 * the path's knobs. The cut listener looks up the same routes on the main server and so passes
 * through that layer too. m_lock guards the knobs and the log.
 */
#include "DevService/Content/Host.h"

namespace DevService::Content {

Host::Host(Server& server) : m_server(server)
{
    auto answer = [this](const HttpRequest& request, HttpResponse& res) {
        HttpRequest req = request;
        // The copy starts without params, so what a handler reads there comes from match() on the
        // main server's routes.
        req.params.clear();
        {
            std::lock_guard<std::mutex> lock(m_lock);
            auto it = m_knobs.find(req.path);
            // Set anew for each request, so a cut for one path does not carry over to the next
            // answer.
            m_nextCut = it == m_knobs.end() ? std::nullopt : it->second.cutAfter;
        }
        if (const Server::Route* route = m_server.match(req)) {
            // The lock is released by now: a route made by serve() ends in answer(), which takes
            // the same non-recursive mutex and would deadlock.
            route->handler(req, res);
            return;
        }
        res.status = 404;
        res.contentType = "text/plain";
        res.body = "not found";
    };
    m_cutHost = std::make_unique<WebApi::DownloadHost>(m_server, answer, [this] { return m_nextCut; });
}

Host::~Host() = default;

std::string Host::cutUrl(const std::string& path) const
{
    return "https://" + m_server.options().host + ":" + std::to_string(m_cutHost->port()) + path;
}

void Host::cut(const std::string& path, size_t bodyBytes)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_knobs[path].cutAfter = bodyBytes;
}

void Host::serve(const std::string& method, const std::string& pattern, Handler handler)
{
    // The route keeps this, so the Host must stay alive as long as requests can arrive.
    m_server.route(method, pattern, [this, handler = std::move(handler)](const HttpRequest& req, HttpResponse& res) {
        answer(req, res, handler);
    });
}

void Host::answer(const HttpRequest& req, HttpResponse& res, const Handler& handler)
{
    Knobs knobs;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_requests.push_back({req.method, req.path, req.target, req.header("range")});
        auto it = m_knobs.find(req.path);
        if (it != m_knobs.end()) {
            // Copied before the countdown. After fail(path, 2) the first request sees 2, the
            // second 1, and the third sees 0 and reaches the handler.
            knobs = it->second;
            if (it->second.failTimes) --it->second.failTimes;
        }
    }
    // The request is logged before waiters wake and before the handler runs, so a seen request may
    // still be unanswered.
    m_seen.notify_all();
    if (knobs.failTimes) {
        res.status = knobs.failStatus;
        res.contentType = "text/plain";
        res.body = "scripted failure";
    } else {
        handler(req, res);
    }
    // These apply to scripted failures as well, and replace whatever the handler put in the three
    // fields.
    res.delayMs = knobs.delayMs;
    res.silent = knobs.hold;
    res.drop = knobs.drop;
}

void Host::fail(const std::string& path, uint32_t times, int status)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Replaces the remaining count; it does not add to it.
    m_knobs[path].failTimes = times;
    m_knobs[path].failStatus = status;
}

void Host::delay(const std::string& path, std::chrono::milliseconds by)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_knobs[path].delayMs = static_cast<uint32_t>(by.count());
}

void Host::hold(const std::string& path, bool on)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_knobs[path].hold = on;
}

void Host::drop(const std::string& path, bool on)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_knobs[path].drop = on;
}

void Host::reset()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Only the knobs go. The request log stays, so count() and waitForRequests() go on from their
    // earlier totals.
    m_knobs.clear();
}

std::vector<Host::Seen> Host::requests() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}

size_t Host::count(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    size_t n = 0;
    for (const Seen& s : m_requests) n += s.path == path ? 1 : 0;
    return n;
}

bool Host::waitForRequests(size_t total, std::chrono::milliseconds limit) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    // total counts from the Host's creation, not from this call; to wait for one more request,
    // pass the current number plus 1.
    return m_seen.wait_for(lock, limit, [&] { return m_requests.size() >= total; });
}

std::shared_ptr<Host> install(Server& server)
{
    return std::make_shared<Host>(server);
}

} // namespace DevService::Content

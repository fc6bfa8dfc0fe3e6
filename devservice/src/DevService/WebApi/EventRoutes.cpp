/*
 * Records each posted document and then answers it with a scripted reply while a countdown lasts,
 * else with success. The handler shares the log, the scripted reply and the countdown with the
 * knobs and has no lock: the knobs reach them through Server::call, which runs them in turn with
 * the handler.
 */
#include "DevService/WebApi/EventRoutes.h"

#include "DevService/WebApi/Crypto.h"

#include <ctime>

namespace DevService::WebApi {

EventRoutes::EventRoutes(Server& server, const std::string& basePath) : m_server(server)
{
    // The route holds a bare this, so the object must outlive the last request.
    m_server.route("POST", basePath + "/track_events",
                   [this](const HttpRequest& req, HttpResponse& res) { handle(req, res); });
}

std::shared_ptr<EventRoutes> installEventRoutes(Server& server, const std::string& basePath)
{
    return std::make_shared<EventRoutes>(server, basePath);
}

void EventRoutes::setNext(EventReply reply, int count)
{
    m_server.call([&] {
        m_reply = reply;
        m_count = count;
    });
}

std::vector<EventRoutes::Posted> EventRoutes::posted() const
{
    return m_server.call([&] { return m_posted; });
}

void EventRoutes::handle(const HttpRequest& req, HttpResponse& res)
{
    Posted p;
    p.body = req.body;
    p.authorization = req.header("authorization");
    const std::string prefix = "Bearer ";
    // "Bearer " with nothing after it does not count as a bearer.
    if (p.authorization.size() > prefix.size() && p.authorization.compare(0, prefix.size(), prefix) == 0) {
        p.bearer = true;
        // Sessions are found by the token's SHA-256 in hex.
        auto rows = m_server.store().query(
            "SELECT access_expires FROM webapi_sessions WHERE access_hash = ? AND state = 'active'",
            {sha256Hex(p.authorization.substr(prefix.size()))});
        p.liveToken = !rows.empty() && Store::integer(rows[0][0]) > static_cast<int64_t>(::time(nullptr));
    }
    // Recorded before the reply is chosen, so dropped and failed posts show in posted() too.
    m_posted.push_back(std::move(p));
    EventReply reply = EventReply::Accept;
    // After setNext(Drop, 2) two posts are dropped and the third is accepted.
    if (m_count > 0) {
        reply = m_reply;
        --m_count;
    }
    switch (reply) {
    case EventReply::Accept: return res.json(200, "{\"retcode\":0}");
    case EventReply::Retcode5: return res.json(200, "{\"retcode\":5}");
    case EventReply::NotJson: return res.json(200, "accepted");
    case EventReply::Drop: res.drop = true; return;
    case EventReply::Status401: return res.json(401, "{\"retcode\":401,\"error_description\":\"invalid token\"}");
    case EventReply::Status500: return res.json(500, "{\"retcode\":500,\"error_description\":\"internal error\"}");
    }
}

} // namespace DevService::WebApi

#pragma once
// DevService::WebApi::EventRoutes: POST <base>/track_events of the web API: unsigned, the Bearer
// optional (recorded with whether it names a live access token), answered {"retcode":0}; every
// document is recorded byte for byte. Knobs script the next replies. Knobs and the view may be
// called from any thread while the server runs (they hop onto the I/O thread).
#include "DevService/Server.h"

#include <memory>
#include <string>
#include <vector>

namespace DevService::WebApi {

enum class EventReply { Accept, Retcode5, NotJson, Drop, Status401, Status500 };

class EventRoutes {
public:
    struct Posted {
        std::string body;
        bool bearer = false;    // an Authorization: Bearer field came
        bool liveToken = false; // and it names a live access token
        std::string authorization;
    };

    EventRoutes(Server& server, const std::string& basePath);

    void setNext(EventReply reply, int count = 1);
    std::vector<Posted> posted() const;

private:
    void handle(const HttpRequest& req, HttpResponse& res);

    Server& m_server;
    EventReply m_reply = EventReply::Accept;
    int m_count = 0;
    std::vector<Posted> m_posted;
};

// Installs the route on server (before server.start()); keep the result while the server runs.
std::shared_ptr<EventRoutes> installEventRoutes(Server& server, const std::string& basePath = "/api/v4");

} // namespace DevService::WebApi

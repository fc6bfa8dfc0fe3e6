#pragma once
// DevService::Pages::Origin: a second loopback HTTPS origin, beside the service, that serves the
// fixture pages of Catalog (a stalled page is never answered) and records the paths asked for.
// It runs a server of its own on its own port, with the service's certificates, so clients that
// trust the service's CA trust it too. Stop or destroy it before the service's server.
#include "DevService/Server.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace DevService::Pages {

struct Settings {
    std::string host = "127.0.0.1"; // a loopback address
    uint16_t port = 0;              // 0: an ephemeral port
};

class Origin {
public:
    // Serves from the data folder of service (its certificates); started at once.
    Origin(const Server& service, Settings settings);
    ~Origin();
    Origin(const Origin&) = delete;
    Origin& operator=(const Origin&) = delete;

    uint16_t port() const { return m_server->port(); }
    // "https://host:port"
    std::string baseUrl() const { return m_server->baseUrl(); }
    // The page's address at this origin.
    std::string url(const std::string& path) const { return baseUrl() + path; }
    // The paths requested so far, in order.
    std::vector<std::string> requests() const;
    void stop() { m_server->stop(); }

private:
    std::unique_ptr<Server> m_server;
    mutable std::mutex m_lock;
    std::vector<std::string> m_requests;
};

// Starts the page origin beside service (after service.start()); keep it until the service stops.
std::shared_ptr<Origin> install(const Server& service, Settings settings = {});

} // namespace DevService::Pages

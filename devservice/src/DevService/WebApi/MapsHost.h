#pragma once
// DevService::WebApi::MapsHost: a third-party HTTPS listener on loopback standing in for the maps
// web services alone: place search, geocoding, time zone and the static map picture (a PNG of
// the centre's text), each checking the API key. Its places
// are a fixed table. Create it before the server starts and destroy it before the server. The
// program's outside host (OutsideHost) answers the same routes through answerMaps.
#include "DevService/Server.h"
#include "DevService/WebApi/DownloadHost.h"

#include <atomic>
#include <memory>
#include <string>

namespace DevService::WebApi {

// The maps answer to a request under "/maps/api/" for the given key.
void answerMaps(const std::string& key, const HttpRequest& req, HttpResponse& res);

class MapsHost {
public:
    MapsHost(Server& server, std::string apiKey);

    // "https://127.0.0.1:<port>".
    std::string baseUrl() const;
    // Requests answered so far (any path).
    int requests() const { return m_requests; }

private:
    std::string m_key;
    std::atomic<int> m_requests{0};
    std::unique_ptr<DownloadHost> m_host;
};

} // namespace DevService::WebApi

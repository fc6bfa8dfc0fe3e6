#include "DevService/WebApi/MapsHost.h"

#include "DevService/WebApi/JsonReply.h"
#include "DevService/WebApi/QrImage.h"

#include <cctype>

namespace DevService::WebApi {

namespace {

struct Place {
    const char* id;
    const char* description;
    double lat, lng;
    const char* timeZone;
};
const Place kPlaces[] = {
    {"place-springfield", "1 Main St, Springfield, IL, USA", 39.7817, -89.6501, "America/Chicago"},
    {"place-portland", "10 Harbor Way, Portland, OR, USA", 45.5152, -122.6784, "America/Los_Angeles"},
    {"place-boston", "5 Main St, Boston, MA, USA", 42.3601, -71.0589, "America/New_York"},
};

std::string lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string param(const HttpRequest& req, const char* name)
{
    auto it = req.query.find(name);
    return it == req.query.end() ? std::string() : it->second;
}

} // namespace

void answerMaps(const std::string& key, const HttpRequest& req, HttpResponse& res)
{
    if (req.method != "GET") return reply(res, 405, {{"status", "INVALID_REQUEST"}});
    if (key.empty() || param(req, "key") != key)
        return reply(res, 200, {{"status", "REQUEST_DENIED"}, {"error_message", "The provided API key is invalid."}});
    const std::string path = req.path;
    if (path == "/maps/api/place/autocomplete/json") {
        const std::string input = lower(param(req, "input"));
        Json predictions = Json::array();
        for (const Place& p : kPlaces)
            if (!input.empty() && lower(p.description).find(input) != std::string::npos)
                predictions.push_back({{"description", p.description}, {"place_id", p.id}});
        return reply(res, 200, {{"status", predictions.empty() ? "ZERO_RESULTS" : "OK"}, {"predictions", predictions}});
    }
    if (path == "/maps/api/geocode/json") {
        Json results = Json::array();
        for (const Place& p : kPlaces)
            if (param(req, "place_id") == p.id)
                results.push_back({{"formatted_address", p.description},
                                   {"geometry", {{"location", {{"lat", p.lat}, {"lng", p.lng}}}}},
                                   {"place_id", p.id}});
        return reply(res, 200, {{"status", results.empty() ? "ZERO_RESULTS" : "OK"}, {"results", results}});
    }
    if (path == "/maps/api/timezone/json") {
        const std::string location = param(req, "location");
        if (param(req, "timestamp").empty()) return reply(res, 200, {{"status", "INVALID_REQUEST"}});
        for (const Place& p : kPlaces) {
            const std::string at = Json(p.lat).dump() + "," + Json(p.lng).dump();
            if (location == at) return reply(res, 200, {{"status", "OK"}, {"timeZoneId", p.timeZone}});
        }
        return reply(res, 200, {{"status", "ZERO_RESULTS"}});
    }
    if (path == "/maps/api/staticmap") {
        // A picture of the centre's text stands in for the map.
        if (param(req, "center").empty()) return reply(res, 400, {{"status", "INVALID_REQUEST"}});
        res.contentType = "image/png";
        res.body = qrPng(param(req, "center"), 4);
        return;
    }
    reply(res, 404, {{"status", "NOT_FOUND"}});
}

MapsHost::MapsHost(Server& server, std::string apiKey) : m_key(std::move(apiKey))
{
    m_host = std::make_unique<DownloadHost>(
        server,
        [this](const HttpRequest& req, HttpResponse& res) {
            ++m_requests;
            answerMaps(m_key, req, res);
        },
        [] { return std::optional<size_t>(); });
}

std::string MapsHost::baseUrl() const
{
    return "https://127.0.0.1:" + std::to_string(m_host->port());
}

} // namespace DevService::WebApi

/*
 * Answers requests for several outside services from one listener, choosing the handler by path.
 * Cloud-file and signature calls need a bearer token, which the brokers turn into an account
 * before the request is passed on. Such accounts are linked through the authorize page, where a
 * GET shows a form and its POST completes the pending link. Each request is recorded before it is
 * dispatched, up to a fixed number, for requests() to read.
 */
#include "DevService/WebApi/OutsideHost.h"

#include "DevService/Storage/Listener.h"
#include "DevService/WebApi/CloudFileRoutes.h"
#include "DevService/WebApi/Crypto.h"
#include "DevService/WebApi/GifRoutes.h"
#include "DevService/WebApi/JsonReply.h"
#include "DevService/WebApi/MapsHost.h"
#include "DevService/WebApi/SignRoutes.h"

#include <cctype>

namespace DevService::WebApi {

namespace {

constexpr size_t kMaxSeen = 10000;

// key=value pairs of a query or a form body, decoded.
std::map<std::string, std::string> pairsOf(const std::string& text)
{
    // Pairs are split before decoding, so an encoded '&' or '=' stays inside its key or value. For
    // "a=1&b&a=2" the result is a = "2" and b = "": a repeated key keeps its last value, and a key
    // without '=' gets an empty one.
    std::map<std::string, std::string> out;
    size_t i = 0;
    while (i <= text.size()) {
        size_t amp = text.find('&', i);
        if (amp == std::string::npos) amp = text.size();
        const std::string kv = text.substr(i, amp - i);
        if (!kv.empty()) {
            const size_t eq = kv.find('=');
            out[percentDecode(kv.substr(0, eq), true)] =
                eq == std::string::npos ? std::string() : percentDecode(kv.substr(eq + 1), true);
        }
        i = amp + 1;
    }
    return out;
}

std::string bearerOf(const HttpRequest& req)
{
    // The prefix is matched with its exact case and one space. A missing header, another scheme or
    // a bare prefix all give an empty token.
    const std::string auth = req.header("authorization");
    const std::string prefix = "Bearer ";
    return auth.size() > prefix.size() && auth.compare(0, prefix.size(), prefix) == 0 ? auth.substr(prefix.size())
                                                                                      : std::string();
}

bool isHex(const std::string& s)
{
    // Accepts 1 to 64 hex digits. authorizePage relies on this when it writes state into its form,
    // since a value that passes has no quote or angle bracket.
    if (s.empty() || s.size() > 64) return false;
    for (unsigned char c : s)
        if (!std::isxdigit(c)) return false;
    return true;
}

void page(Storage::Reply& res, int status, const std::string& title, const std::string& body)
{
    // Title and body are written into the page without escaping, so callers must pass text that is
    // already valid HTML.
    res.status = status;
    res.contentType = "text/html; charset=utf-8";
    res.body = "<!doctype html><meta charset=\"utf-8\"><title>" + title + "</title><h1>" + title + "</h1>" + body;
}

} // namespace

OutsideHost::OutsideHost(Server& server, Module& module, Settings settings)
    : m_server(server), m_settings(std::move(settings))
{
    // Empty keys are filled in before the listener exists, so answer() compares against the final
    // values.
    if (m_settings.mapsKey.empty()) m_settings.mapsKey = randomHex(16);
    if (m_settings.gifKey.empty()) m_settings.gifKey = TK_GIPHY_KEY;
    m_listener =
        std::make_unique<Storage::Listener>(server, server.options().host, "outside services", m_settings.maxBodyBytes,
                                            64 * 1024,
                                            [this](const HttpRequest& req, Storage::Reply& res) { answer(req, res); },
                                            std::string(), m_settings.port);
    // baseUrl() reads the port from the listener, so the listener must be created before the
    // objects that are given this address.
    m_brokers = std::make_unique<BrokerRoutes>(module, baseUrl(), m_settings.broker);
    m_files = std::make_unique<CloudFileRoutes>(server, baseUrl(), m_settings.pageSize);
    m_sign = std::make_unique<SignRoutes>(server, signWebUrl());
    m_brokers->install();
}

OutsideHost::~OutsideHost() = default;

std::string OutsideHost::baseUrl() const
{
    return "https://127.0.0.1:" + std::to_string(m_listener->port());
}

uint64_t OutsideHost::acceptErrors() const
{
    return m_listener->acceptErrors();
}

std::string OutsideHost::addSignatureRequest(int64_t subscriptionId, const std::string& title)
{
    return m_sign->addRequest(subscriptionId, title);
}

std::vector<OutsideHost::Seen> OutsideHost::requests() const
{
    // The record is copied inside Server::call, so the caller gets a snapshot instead of reading
    // m_seen while answer() may be adding to it.
    return m_server.call([&] { return m_seen; });
}

void OutsideHost::answer(HttpRequest req, Storage::Reply& res)
{
    // req is taken by value so that its query can be filled in here for the handlers below. A
    // target without '?' leaves the query as it came.
    if (const auto q = req.target.find('?'); q != std::string::npos) req.query = pairsOf(req.target.substr(q + 1));
    // Once the record is full, later requests are still answered but not added, so it keeps the
    // earliest ones.
    if (m_seen.size() < kMaxSeen) m_seen.push_back({req.method, req.target, req.headers});
    const std::string& path = req.path;
    if (path.rfind("/maps/api/", 0) == 0) return answerMaps(m_settings.mapsKey, req, res);
    if (GifRoutes::handles(path)) return GifRoutes::answer(m_settings.gifKey, baseUrl(), req, res);
    if (CloudFileRoutes::handles(path)) {
        auto account = m_brokers->accountOf(BrokerRoutes::Service::cloudFile, bearerOf(req));
        // The two token checks answer 401 with different JSON, each in its own service's error
        // form.
        if (!account)
            return reply(res, 401,
                         {{"error_summary", "invalid_access_token/"}, {"error", {{".tag", "invalid_access_token"}}}});
        return m_files->answer(*account, req, res);
    }
    if (SignRoutes::handles(path)) {
        auto account = m_brokers->accountOf(BrokerRoutes::Service::sign, bearerOf(req));
        if (!account)
            return reply(res, 401,
                         {{"error", {{"error_msg", "Unauthorized access token"}, {"error_name", "unauthorized"}}}});
        return m_sign->answer(*account, req, res);
    }
    if (path == "/oauth2/authorize") return authorizePage(req, res);
    // sharedLink gives true when it has answered the request. Otherwise staticPage does, with a
    // 404 if nothing matches.
    if (m_files->sharedLink(req, res)) return;
    staticPage(req, res);
}

void OutsideHost::authorizePage(const HttpRequest& req, Storage::Reply& res)
{
    const bool confirm = req.method == "POST";
    if (!confirm && req.method != "GET") return page(res, 405, "Not allowed", "");
    // The state comes from the query on GET and from the form body on POST. This is a copy because
    // operator[] inserts a missing key; the empty state that results fails isHex and ends in the
    // 400 below.
    auto it = confirm ? pairsOf(req.body) : req.query;
    const std::string state = it["state"];
    auto service = isHex(state) ? m_brokers->pending(state) : std::nullopt;
    if (!service) return page(res, 400, "This link request has expired", "<p>Start again from Tallik.</p>");
    const std::string name = *service == BrokerRoutes::Service::sign ? "e-signature" : "cloud-file";
    if (!confirm)
        return page(res, 200, "Allow Tallik to use your " + name + " account?",
                    "<form method=\"post\" action=\"/oauth2/authorize\"><input type=\"hidden\" name=\"state\" "
                    "value=\"" +
                        state + "\"><button type=\"submit\">Allow</button></form>");
    // completeLink can still give no account after pending() succeeded, so the result is checked
    // again before anything is seeded.
    auto account = m_brokers->completeLink(state);
    if (!account) return page(res, 400, "This link request has expired", "<p>Start again from Tallik.</p>");
    if (*service == BrokerRoutes::Service::sign) m_sign->seed(*account);
    page(res, 200, "Your " + name + " account is linked", "<p>You can close this window.</p>");
}

void OutsideHost::staticPage(const HttpRequest& req, Storage::Reply& res)
{
    // Matches "/signatures" and paths below it, but not a longer name such as "/signatures2".
    // Other methods on these paths get the 404.
    if (req.method == "GET" && (req.path == "/signatures" || req.path.rfind("/signatures/", 0) == 0))
        return page(res, 200, "Signature requests", "<p>Your signature requests are listed in Tallik.</p>");
    page(res, 404, "Not found", "");
}

} // namespace DevService::WebApi

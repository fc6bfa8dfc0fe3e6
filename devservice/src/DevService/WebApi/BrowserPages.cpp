#include "DevService/WebApi/BrowserPages.h"

#include "DevService/Server.h"

namespace DevService::WebApi {

namespace {

std::string html(const std::string& title, const std::string& text)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
           "</title></head><body style=\"font-family: sans-serif; max-width: 32em; margin: 3em auto\"><h1>" + title +
           "</h1><p>" + text + "</p></body></html>";
}

bool digitsOnly(const std::string& s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

std::string BrowserPages::page(const std::string& path, const std::string& amount)
{
    if (path == "/card")
        return html("Add payment method", "This local service takes no card. Close this page and return to Tallik.");
    if (path == "/pay")
        return html("Top up",
                    (digitsOnly(amount) ? "A top-up of $" + amount + " is not charged here: " : std::string()) +
                        "this local service takes no payment. Close this page and return to Tallik.");
    const std::string identity = "/identity/check/";
    if (path.rfind(identity, 0) == 0 && path.size() > identity.size())
        return html("Identity check",
                    "This local service checks no documents. Close this page and return to Tallik; the "
                    "verification's state is set with the service's control commands.");
    return {};
}

void BrowserPages::install(Server& server)
{
    auto serve = [](const HttpRequest& req, HttpResponse& res) {
        auto amount = req.query.find("amount");
        std::string body = page(req.path, amount == req.query.end() ? std::string() : amount->second);
        if (body.empty()) {
            res.status = 404;
            res.contentType = "text/plain";
            res.body = "no such page";
            return;
        }
        res.status = 200;
        res.contentType = "text/html; charset=utf-8";
        res.body = std::move(body);
    };
    server.route("GET", "/card", serve);
    server.route("GET", "/pay", serve);
    server.route("GET", "/identity/check/*", serve);
}

} // namespace DevService::WebApi

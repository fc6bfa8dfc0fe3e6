#include "DevService/WebApi/JsonReply.h"
#include "DevService/JsonDepth.h"

namespace DevService::WebApi {

std::shared_ptr<const Json> bodyObject(const HttpRequest& req, HttpResponse& res)
{
    if (req.jsonRefused) {
        fail(res, 401, 401, "the caller is not authorised", "invalid_token");
        return nullptr;
    }
    auto j = req.json ? req.json : std::make_shared<const Json>(parseClientJson<Json>(req.body));
    if (j->is_discarded() || !j->is_object()) {
        fail(res, 400, 400, "request body is not a JSON object", "invalid_request");
        return nullptr;
    }
    return j;
}

std::string textOf(const Json& obj, const char* key)
{
    auto it = obj.find(key);
    if (it == obj.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_unsigned()) return std::to_string(it->get<uint64_t>());
    if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
    return {};
}

std::optional<std::string> normalPhone(const std::string& s)
{
    std::string digits = !s.empty() && s[0] == '+' ? s.substr(1) : s;
    if (digits.size() < 6 || digits.size() > 15) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    return "+" + digits;
}

void reply(HttpResponse& res, int status, const Json& body)
{
    res.json(status, body.dump());
}

void fail(HttpResponse& res, int status, int retcode, const std::string& description, const std::string& error)
{
    Json j{{"retcode", retcode}, {"error_description", description}};
    if (!error.empty()) j["error"] = error;
    reply(res, status, j);
}

} // namespace DevService::WebApi

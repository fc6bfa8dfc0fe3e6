#include "ZAZ/UI/Session/TokenReply.h"

#include "JSON/Object.h"
#include "JSON/Parser.h"
#include "Protocols/HTTP/QueryBuilder.h"

#include <exception>

namespace ZAZ::UI {

namespace {

// At most 64 printable ASCII bytes of a server text, for a log line.
std::string loggable(const JSON::Text& text)
{
    std::string out;
    for (size_t i = 0; i < text.size() && out.size() < 64; ++i) {
        char c = text.data()[i];
        out.push_back(c >= 0x20 && c < 0x7F ? c : '?');
    }
    return out;
}

} // namespace

TokenReply TokenReply::read(uint32_t status, Utils::StrSlice body)
{
    TokenReply reply;
    if (status < 200 || (status >= 300 && status < 400) || status >= 500) {
        reply.reason = "status " + std::to_string(status);
        return reply;
    }
    JSON::Object root;
    try {
        JSON::parseInto(&root, body);
    } catch (const std::exception&) {
        reply.reason = "reply of status " + std::to_string(status) + " is not JSON";
        return reply;
    }
    if (status >= 400) {
        JSON::Text error = root.getString("error", JSON::Text());
        if (error.size() == 13 && std::string_view(error.data(), error.size()) == "invalid_grant") {
            reply.outcome = Revoked;
            return reply;
        }
        reply.reason = "status " + std::to_string(status) + " error [" + loggable(error) + "] description [" +
                       loggable(root.getString("error_description", JSON::Text())) + "]";
        return reply;
    }
    reply.accessToken = root.getString("access_token", JSON::Text());
    reply.refreshToken = root.getString("refresh_token", JSON::Text());
    reply.expiresIn = root.getUInt("expires_in", 0);
    if (reply.accessToken.empty()) {
        reply.reason = "Access token not found";
    } else if (reply.refreshToken.empty()) {
        reply.reason = "Refresh token not found";
    } else {
        reply.outcome = Tokens;
        return reply;
    }
    reply.accessToken.clear();
    reply.refreshToken.clear();
    return reply;
}

std::string TokenReply::formBody(const std::string& clientId, const std::string& clientSecret,
                                 const std::string& refreshToken, const std::string& deviceId,
                                 const std::string& deviceName)
{
    Protocols::HTTP::QueryBuilder q;
    q.add("client_id", clientId.c_str());
    q.add("client_secret", clientSecret.c_str());
    q.add("grant_type", "refresh_token");
    q.add("refresh_token", refreshToken.c_str());
    if (!deviceId.empty()) q.add("device_id", deviceId.c_str());
    if (!deviceName.empty()) q.add("device_name", deviceName.c_str());
    return std::move(q.text);
}

} // namespace ZAZ::UI

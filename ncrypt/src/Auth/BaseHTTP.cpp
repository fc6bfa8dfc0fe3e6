#include "Auth/BaseHTTP.h"

#include "NCrypt/Base64.h"

namespace Auth {

BaseHTTP::BaseHTTP(std::string u, std::string p) : user(std::move(u)), password(std::move(p)) {}

BaseHTTP::~BaseHTTP() = default;

bool BaseHTTP::addHeaders(std::string& out)
{
    std::string credentials;
    credentials.reserve(user.size() + 1 + password.size());
    credentials += user;
    credentials += ':';
    credentials += password;

    out += "Authorization: Basic ";
    size_t at = out.size();
    out.resize(at + (credentials.size() + 2) / 3 * 4);
    size_t n = NCrypt::base64Encode(credentials.data(), credentials.size(), out.data() + at, true);
    out.resize(at + n);
    out += "\r\n";
    return false;
}

} // namespace Auth

/*
 * Builds the Basic credentials field in a single buffer: the prefix goes in first and the encoder
 * writes straight into the space behind it.
 */
#include "Auth/BaseHTTP.h"

#include "Log/Log.h"
#include "NCrypt/Base64.h"
#include "Protocols/HTTP/Header.h"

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

    std::string value = "Basic ";
    size_t at = value.size();
    // Room for padded base64, four characters per started group of three bytes: 7 bytes of
    // credentials need 9 / 3 * 4 = 12.
    value.resize(at + (credentials.size() + 2) / 3 * 4);
    size_t n = NCrypt::base64Encode(credentials.data(), credentials.size(), value.data() + at, true);
    value.resize(at + n);
    // Base64 text always passes the field check.
    if (!Protocols::HTTP::appendField(out, "Authorization", value))
        LOG_PNC("Auth::BaseHTTP[%p] Authorization header left out", static_cast<void*>(this));
    return false;
}

} // namespace Auth

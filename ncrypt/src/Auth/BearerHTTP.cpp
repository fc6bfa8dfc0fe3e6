#include "Auth/BearerHTTP.h"

#include "Log/Log.h"

namespace Auth {

BearerHTTP::BearerHTTP(std::string t) : token(std::move(t)) {}

BearerHTTP::~BearerHTTP() = default;

bool BearerHTTP::addHeaders(std::string& out)
{
    if (token.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
        LOG_WRN("Auth::BearerHTTP[%p] token holds a line break, Authorization header left out",
                static_cast<void*>(this));
        return false;
    }
    out += "Authorization: Bearer ";
    out += token;
    out += "\r\n";
    return false;
}

} // namespace Auth

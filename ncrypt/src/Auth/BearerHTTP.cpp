/*
 * Guards and writes the bearer token in two loader hooks that build the same field value:
 * sendRequest can fail the load over it, addHeaders appends it.
 */
#include "Auth/BearerHTTP.h"

#include "Log/Log.h"
#include "Protocols/HTTP/Header.h"

namespace Auth {

BearerHTTP::BearerHTTP(std::string t) : token(std::move(t)) {}

BearerHTTP::~BearerHTTP() = default;

std::string BearerHTTP::fieldValue() const
{
    return "Bearer " + token;
}

bool BearerHTTP::addHeaders(std::string& out)
{
    if (!Protocols::HTTP::appendField(out, "Authorization", fieldValue()))
        LOG_WRN("Auth::BearerHTTP[%p] token holds a control character, Authorization header left out",
                static_cast<void*>(this));
    return false;
}

bool BearerHTTP::sendRequest(ASIO::HTTPLoader* l, ASIO::IOStream*)
{
    // Checks the value with its prefix, the same string addHeaders passes to appendField.
    if (Protocols::HTTP::isFieldValue(fieldValue())) return false;
    LOG_WRN("Auth::BearerHTTP[%p] token holds a control character, request not sent", static_cast<void*>(this));
    l->fail(ASIO::BaseHTTPLoader::ProtocolError, -1, "Access token can't be sent in a header");
    return true;
}

} // namespace Auth

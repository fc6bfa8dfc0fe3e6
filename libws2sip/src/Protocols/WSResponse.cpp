#include "Protocols/WSResponse.h"

#include "Exception.h"
#include "Protocols/WEBSocket.h"

#include <vector>

namespace Protocols {

namespace {

std::string statusText(const char* prefix, uint32_t status, Utils::StrSlice reason)
{
    return std::string(prefix) + std::to_string(status) + " [" + reason.str() + "]";
}

// True when the comma-separated token list holds token (without case).
bool hasToken(Utils::StrSlice list, const char* token)
{
    std::vector<Utils::StrSlice> parts;
    list.split(',', parts, true);
    for (Utils::StrSlice p : parts) {
        p.trimLeft();
        p.trimRight();
        if (p.equalsNoCase(token)) return true;
    }
    return false;
}

} // namespace

bool WSResponse::isRedirect(uint32_t status) noexcept
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

void WSResponse::onFirstLine(Utils::StrSlice line)
{
    HTTP::Response::onFirstLine(line);
    if (status != 101 && !isRedirect(status))
        throwException(statusText("WSResponse::verify() - Bad HTTP Response status ", status, reason));
}

void WSResponse::onHeader(Utils::StrSlice name, Utils::StrSlice value)
{
    if (name.equalsNoCase("UPGRADE")) {
        if (!value.equalsNoCase("WEBSOCKET")) throwException("Bad UPGRADE method [" + value.str() + "] in WS Response");
        upgradeSeen = true;
    } else if (name.equalsNoCase("CONNECTION")) {
        // A token list: "keep-alive, Upgrade" is an upgrade too.
        if (!hasToken(value, "UPGRADE")) throwException("Bad CONNECTION method [" + value.str() + "] in WS Response");
        connectionSeen = true;
    } else if (name.equalsNoCase("SEC-WEBSOCKET-ACCEPT")) {
        acceptSeen = true;
        accept = value.str();
    } else if (name.equalsNoCase("SEC-WEBSOCKET-EXTENSIONS")) {
        if (!extensions.empty()) extensions += ", ";
        extensions += value.str();
    } else if (name.equalsNoCase("Location")) {
        location = value.str();
    }
}

void WSResponse::verify(const std::string& handshakeKey) const
{
    if (isRedirect(status))
        throwException(statusText("WSResponse::verify() - Bad HTTP Response status (redirect) ", status, reason));
    if (!upgradeSeen) throwException("WSResponse::verify() - Bad HTTP Response, [Upgrade] not found");
    if (!connectionSeen) throwException("WSResponse::verify() - Bad HTTP Response, [Connection] not found");
    if (!acceptSeen) throwException("WSResponse::verify() - Bad HTTP Response, [Sec-WebSocket-Accept] not found");
    if (accept != WEBSocket::acceptValue(handshakeKey))
        throwException("WSResponse::verify() - Bad HTTP Response, [Sec-WebSocket-Accept] value [" + accept +
                       "] does not match the key");
    if (!extensions.empty())
        throwException("WSResponse::verify() - Bad HTTP Response, extension [" + extensions + "] was not requested");
}

} // namespace Protocols

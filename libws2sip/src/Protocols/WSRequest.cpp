#include "Protocols/WSRequest.h"

#include "Log/Log.h"
#include "Protocols/WEBSocket.h"

namespace Protocols {

void WSRequest::onHeader(Utils::StrSlice name, Utils::StrSlice value)
{
    if (name.equalsNoCase("sec-websocket-key")) {
        key = value;
        LOG_DBG("WebSocket KEY: '%.*s'", value.len, value.ptr);
    } else if (name.equalsNoCase("origin")) {
        origin = value;
    } else if (name.equalsNoCase("user-agent")) {
        userAgent = value;
    } else {
        HTTP::Request::onHeader(name, value);
        socket.onHeader(name, value);
    }
}

} // namespace Protocols

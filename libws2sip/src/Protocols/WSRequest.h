#pragma once
// Protocols::WSRequest: the server side's parser of a WebSocket upgrade request. Keeps the key,
// Origin and User-Agent as slices into the parsed head (which must outlive it) and hands every
// other header to its socket's onHeader. Thread: the socket's loop.
#include "Protocols/HTTP/Request.h"
#include "Utils/StrSlice.h"

namespace Protocols {

class WEBSocket;

class WSRequest : public HTTP::Request {
public:
    explicit WSRequest(WEBSocket& socket) : socket(socket) {}

    void onHeader(Utils::StrSlice name, Utils::StrSlice value) override;

    WEBSocket& socket;
    Utils::StrSlice key;
    Utils::StrSlice origin;
    Utils::StrSlice userAgent;
};

} // namespace Protocols

#pragma once
// Protocols::WSResponse: the client side's check of a WebSocket upgrade response. The status
// line and the Upgrade and Connection headers are checked while parsing; verify() checks what
// must be present, the accept value against the key that was sent, and that no extension was
// taken up (none is offered). Throws Exception.
#include "Protocols/HTTP/Response.h"
#include "Utils/StrSlice.h"

#include <string>

namespace Protocols {

class WSResponse : public HTTP::Response {
public:
    void onFirstLine(Utils::StrSlice line) override;
    void onHeader(Utils::StrSlice name, Utils::StrSlice value) override;
    // handshakeKey: the Sec-WebSocket-Key of the request this response answers.
    void verify(const std::string& handshakeKey) const;

    static bool isRedirect(uint32_t status) noexcept;

    bool upgradeSeen = false;
    bool connectionSeen = false;
    bool acceptSeen = false;
    std::string accept;
    std::string location;
    std::string extensions; // Sec-WebSocket-Extensions, joined
};

} // namespace Protocols

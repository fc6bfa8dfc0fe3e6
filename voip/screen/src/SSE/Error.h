#pragma once
// qv::SSE::Error: why the screen sharing engine refused to start a connection. toString gives
// the text the log carries.

namespace qv::SSE {

enum class Error {
    GatewayHasNoHost, // a gateway address without a host
    PlainNotAllowed,  // a direct connection with no certificate to check, where plain is not allowed
};

[[nodiscard]] const char* toString(Error error);

} // namespace qv::SSE

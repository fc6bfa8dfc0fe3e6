#pragma once
// The transport layers under an HTTP loader or another client of a URL: TLS for a secure URL, the
// proxy tunnel under it when a proxy is used.
#include "Protocols/HTTP/URL.h"

class SSLTransport;

namespace Protocols {
class IProtocol;
}

namespace ASIO {

class EventLoop;
class IOStream;

struct HTTPLoaderChain {
    // The protocol to give to the connection.
    Protocols::IProtocol* lowest = nullptr;
    // The stream whose protocol is top (the TLS transport), or null: the connection itself.
    IOStream* holder = nullptr;
    // The TLS transport of a secure URL, else null.
    SSLTransport* tls = nullptr;
};

// Builds the layers above the connection for top, the protocol side of the caller. With useProxy
// a secure URL is tunnelled through the proxy with CONNECT; a plain one only with tunnelPlain (a
// loader sends a plain request to the proxy itself, a session that upgrades its connection needs
// the tunnel).
HTTPLoaderChain buildHTTPLoaderChain(EventLoop& loop, Protocols::IProtocol* top, const Protocols::HTTP::URL& url,
                                     bool useProxy, bool tunnelPlain = false);

} // namespace ASIO

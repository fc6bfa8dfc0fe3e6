#pragma once
// The transport layers under an HTTP loader: TLS for a secure URL, the proxy tunnel under it when
// a proxy is used. Internal to the loaders.
#include "Protocols/HTTP/URL.h"

namespace Protocols {
class IProtocol;
}

namespace ASIO {

class EventLoop;
class IOStream;

struct HTTPLoaderChain {
    // The protocol to give to the connection.
    Protocols::IProtocol* lowest = nullptr;
    // The stream whose protocol is the loader (the TLS transport), or null: the connection itself.
    IOStream* holder = nullptr;
};

// Builds the layers above the connection for top, which is the loader's protocol side.
HTTPLoaderChain buildHTTPLoaderChain(EventLoop& loop, Protocols::IProtocol* top, const Protocols::HTTP::URL& url,
                                     bool useProxy);

} // namespace ASIO

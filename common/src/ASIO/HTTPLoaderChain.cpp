#include "ASIO/HTTPLoaderChain.h"

#include "ASIO/HTTPProxyTransport.h"
#include "SSL/SSLEngine.h"
#include "SSL/WinSSLTransport.h"

namespace ASIO {

HTTPLoaderChain buildHTTPLoaderChain(EventLoop& loop, Protocols::IProtocol* top, const Protocols::HTTP::URL& url,
                                     bool useProxy, bool tunnelPlain)
{
    HTTPLoaderChain chain;
    chain.lowest = top;
    if (url.isSecure()) {
        // The certificate is checked against the host alone (an IPv6 literal without brackets).
        auto* tls = new WinSSLTransport(SSLEngine::instance(), loop, top, url.connectHost().c_str());
        chain.lowest = tls;
        chain.holder = tls;
        chain.tls = tls;
    } else if (!tunnelPlain) {
        return chain;
    }
    if (useProxy) {
        auto* proxy = new HTTPProxyTransport(loop, chain.lowest);
        // The proxy transport writes an IPv6 literal in brackets itself.
        proxy->targetHost = url.connectHost();
        proxy->targetPort = url.getPort();
        chain.lowest = proxy;
    }
    return chain;
}

} // namespace ASIO

#include "ASIO/HTTPLoaderChain.h"

#include "Exception.h"
#include "SSL/SSLEngine.h"
#include "SSL/WinSSLTransport.h"

#if __has_include("ASIO/HTTPProxyTransport.h")
#include "ASIO/HTTPProxyTransport.h"
#define TK_HAVE_HTTP_PROXY_TRANSPORT 1
#endif

namespace ASIO {

HTTPLoaderChain buildHTTPLoaderChain(EventLoop& loop, Protocols::IProtocol* top, const Protocols::HTTP::URL& url,
                                     bool useProxy)
{
    HTTPLoaderChain chain;
    chain.lowest = top;
    if (!url.isSecure()) return chain;
    // The certificate is checked against the host alone (an IPv6 literal without brackets).
    auto* tls = new WinSSLTransport(SSLEngine::instance(), loop, top, url.connectHost().c_str());
    chain.lowest = tls;
    chain.holder = tls;
    if (useProxy) {
#ifdef TK_HAVE_HTTP_PROXY_TRANSPORT
        auto* proxy = new HTTPProxyTransport(loop, tls);
        // The proxy transport writes an IPv6 literal in brackets itself.
        proxy->targetHost = url.connectHost();
        proxy->targetPort = url.getPort();
        chain.lowest = proxy;
#else
        throwException("HTTP proxy transport is not available");
#endif
    }
    return chain;
}

} // namespace ASIO

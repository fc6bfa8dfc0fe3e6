#include "ASIO/HTTPLoaderChain.h"

#include "ASIO/EventLoop.h"
#include "ASIO/HTTPProxyTransport.h"
#include "SSL/ChainTestSupport.h"
#include "SSL/WinSSLTransport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using TestSupport::MemStream;
using TestUtil::RecordingProtocol;

namespace {

struct ChainCase {
    const char* url;
    bool useProxy;
    bool tunnelPlain;
    const char* layers; // from the connection up to the caller's protocol
    const char* target; // the proxy's CONNECT target, when there is a proxy layer
};

class LoaderChainTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(LoaderChainTest, BuildsTheLayersTheURLAndTheProxyRuleAskFor)
{
    const ChainCase& c = GetParam();
    ASIO::EventLoop loop(false);
    auto log = std::make_shared<RecordingProtocol::Log>();
    auto* top = new RecordingProtocol(log);
    const Protocols::HTTP::URL url(c.url);
    const ASIO::HTTPLoaderChain chain = ASIO::buildHTTPLoaderChain(loop, top, url, c.useProxy, c.tunnelPlain);

    std::string layers, target;
    ASIO::IOStream* tls = nullptr;
    Protocols::IProtocol* p = chain.lowest;
    while (p && p != top) {
        if (auto* proxy = dynamic_cast<ASIO::HTTPProxyTransport*>(p)) {
            layers += "proxy ";
            target = ASIO::HTTPProxyTransport::authority(proxy->targetHost, proxy->targetPort);
            p = static_cast<ASIO::IOStream*>(proxy)->protocol();
        } else if (auto* t = dynamic_cast<WinSSLTransport*>(p)) {
            layers += "tls ";
            tls = t;
            p = static_cast<ASIO::IOStream*>(t)->protocol();
        } else {
            FAIL() << "unknown layer";
        }
    }
    layers += "top";
    EXPECT_EQ(layers, c.layers);
    EXPECT_EQ(target, c.target);
    // The loader's protocol sits on the TLS layer, or on the connection itself.
    EXPECT_EQ(chain.holder, tls);
    EXPECT_EQ(chain.tls, tls);

    // The connection owns the chain: dropping it releases every layer and the caller's protocol.
    auto stream = MemStream::create(loop.ioContext(), chain.lowest);
    stream.reset();
    TestSupport::drain(loop);
    EXPECT_TRUE(log->released);
}

INSTANTIATE_TEST_SUITE_P(Rules, LoaderChainTest,
                         ::testing::Values(ChainCase{"https://h.example/x", false, false, "tls top", ""},
                                           ChainCase{"https://h.example:8443/x", true, false, "proxy tls top",
                                                     "h.example:8443"},
                                           ChainCase{"https://[::1]/x", true, false, "proxy tls top", "[::1]:443"},
                                           ChainCase{"http://h.example/x", false, false, "top", ""},
                                           // A loader sends a plain request to the proxy itself.
                                           ChainCase{"http://h.example/x", true, false, "top", ""},
                                           // A session upgrading its connection is tunnelled whatever the scheme.
                                           ChainCase{"ws://h.example:81/x", true, true, "proxy top", "h.example:81"},
                                           ChainCase{"wss://h.example/x", true, true, "proxy tls top", "h.example:443"},
                                           ChainCase{"ws://h.example/x", false, true, "top", ""}));

} // namespace

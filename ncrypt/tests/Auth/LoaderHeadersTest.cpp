#include "Auth/BearerHTTP.h"

#include "ASIO/EventLoop.h"
#include "ASIO/HTTPLoader.h"
#include "Auth/BaseHTTP.h"

#include <gtest/gtest.h>

namespace {

// The plug-in's line comes before the loader's own Connection line and the empty line.
TEST(LoaderHeaders, PluginLinePrecedesConnection)
{
    struct Case {
        ASIO::HTTPLoader::Plugin* plugin;
        const char* head;
    } cases[] = {
        {new Auth::BearerHTTP("tok"), "Authorization: Bearer tok\r\nConnection: close\r\n\r\n"},
        {new Auth::BaseHTTP("Aladdin", "open sesame"),
         "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\nConnection: close\r\n\r\n"},
    };
    ASIO::EventLoop loop(false);
    for (const Case& c : cases) {
        auto* loader = new ASIO::HTTPLoader(loop, c.plugin, 4096);
        EXPECT_EQ(c.plugin->loader, loader);
        std::string out;
        loader->finishHeaders(out);
        EXPECT_EQ(out, c.head);
        loader->release();
    }
}

} // namespace

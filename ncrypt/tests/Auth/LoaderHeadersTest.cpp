#include "Auth/BearerHTTP.h"

#include "ASIO/EventLoop.h"
#include "ASIO/HTTPLoader.h"
#include "Auth/BaseHTTP.h"
#include "TestSupport/Pump.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

// A loopback server on the test's loop: keeps every byte of one connection and answers 200 once
// a whole head came.
class RawServer {
public:
    explicit RawServer(ASIO::EventLoop& loop) : m_acceptor(loop.ioContext()), m_socket(loop.ioContext())
    {
        using boost::asio::ip::tcp;
        m_acceptor.open(tcp::v4());
        m_acceptor.bind(tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
        m_acceptor.listen();
        m_acceptor.async_accept(m_socket, [this](const boost::system::error_code& ec) {
            if (!ec) read();
        });
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_acceptor.local_endpoint().port()) + "/r"; }

    std::string received;
    bool closed = false;

private:
    void read()
    {
        m_socket.async_read_some(boost::asio::buffer(m_buffer), [this](const boost::system::error_code& ec, size_t n) {
            received.append(m_buffer, n);
            if (ec) {
                closed = true;
                return;
            }
            if (!m_answered && received.find("\r\n\r\n") != std::string::npos) {
                m_answered = true;
                boost::asio::write(m_socket, boost::asio::buffer(std::string_view(kReply)));
            }
            read();
        });
    }

    static constexpr const char* kReply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::ip::tcp::socket m_socket;
    char m_buffer[4096];
    bool m_answered = false;
};

class Probe : public ASIO::HTTPLoader {
public:
    Probe(ASIO::EventLoop& l, Plugin* p) : HTTPLoader(l, p, 4096) {}
    void onStateChanged() override
    {
        if (state >= 100) finalState = state;
    }
    void onError(uint32_t kind, int32_t code, const std::string& text) override
    {
        errorText = text;
        HTTPLoader::onError(kind, code, text);
    }
    uint32_t finalState = 0;
    std::string errorText;
};

// A token that would add or cut head lines fails the load; the server sees no byte of it.
TEST(LoaderHeaders, BearerTokenThatWouldSplitTheHeadIsNeverSent)
{
    const struct {
        const char* name;
        std::string token;
        bool sent;
    } cases[] = {
        {"plain", "tok-1", true},
        {"CR LF and a header", "tok\r\nX-Injected: yes", false},
        {"LF", "tok\nX-Injected: yes", false},
        {"CR", "tok\rX-Injected: yes", false},
        {"NUL", std::string("tok\0X-Injected: yes", 19), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASIO::EventLoop loop(false);
        RawServer server(loop);
        auto loader = makeRef<Probe>(loop, new Auth::BearerHTTP(c.token));
        loader->setURL(server.url());
        loader->run();
        ASSERT_TRUE(TestSupport::pumpUntil(loop, [&] { return loader->finalState != 0 && server.closed; }));
        if (c.sent) {
            EXPECT_EQ(loader->finalState, ASIO::BaseHTTPLoader::Done);
            EXPECT_NE(server.received.find("\r\nAuthorization: Bearer tok-1\r\n"), std::string::npos);
        } else {
            EXPECT_EQ(loader->finalState, ASIO::BaseHTTPLoader::Failed);
            EXPECT_EQ(loader->errorText, "Access token can't be sent in a header");
            EXPECT_EQ(server.received, "");
        }
    }
}

} // namespace

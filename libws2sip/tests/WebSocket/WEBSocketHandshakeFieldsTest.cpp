// The client's upgrade request writes its host and user agent only when they fit a header line.
#include "Protocols/WEBSocket.h"

#include "Common/FakeStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using wstest::FakeStream;

namespace {

// Keeps error messages so the test can tell a refused handshake from one that merely sent nothing.
class ErrorSocket : public Protocols::WEBSocket {
public:
    ErrorSocket() : WEBSocket(256, 0x100000) {}
    void onFrameData(uint32_t, const uint8_t*, uint32_t) override {}
    void onIOError(ASIO::IOStream* stream, uint32_t op, const ASIO::Error& error) override
    {
        errors.push_back(error.message);
        // The base handler still runs, so recording doesn't replace the socket's own error
        // handling.
        WEBSocket::onIOError(stream, op, error);
    }
    std::vector<std::string> errors;
};

// A CR, LF or NUL in either value stops the whole request: nothing is written, and exactly one
// error is reported.
TEST(WEBSocketClient, HostOrUserAgentThatWouldSplitTheHeadIsNotSent)
{
    const struct {
        const char* name;
        std::string host;
        // A std::string can hold the NUL case; its length of 7 is given explicitly because a plain
        // literal would end after "Agent".
        std::string userAgent;
        bool sent;
    } cases[] = {
        {"plain", "example:8443", "Agent/1.0", true},
        {"host CR LF header", "example\r\nX-Injected: yes", "", false},
        {"host LF", "example\nX-Injected: yes", "", false},
        {"user agent CR", "example", "Agent\rX-Injected: yes", false},
        {"user agent NUL", "example", std::string("Agent\0X", 7), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* ws = new ErrorSocket();
        auto stream = FakeStream::make(ws);
        // Has to be set before sendHandshake, which builds the request.
        ws->userAgent = c.userAgent;
        stream->onConnected();
        ws->sendHandshake("/ws", c.host);
        if (c.sent) {
            // Stops here on failure, because sentText(0) needs an entry.
            ASSERT_EQ(stream->sent.size(), 1u);
            EXPECT_NE(stream->sentText(0).find("\r\nHost: example:8443\r\n"), std::string::npos);
            EXPECT_TRUE(ws->errors.empty());
        } else {
            EXPECT_TRUE(stream->sent.empty());
            EXPECT_EQ(ws->errors, std::vector<std::string>{"WEBSocket: host or user agent can't be sent in a header"});
        }
    }
}

} // namespace

/*
 * Tests the WebSocket layer against a FakeStream: encoding and parsing of frames, the upgrade on
 * both sides, and the closing sequence. Bytes given to feed() run through the socket, delivered
 * frames collect in a TestSocket, and the socket's own output collects in the stream's sent list.
 * OpenServer and Client bring a socket to the state a test starts from: past the server handshake,
 * or with the client request sent and its response still due. Many tests compare exact wire bytes,
 * so earlier output has to be cleared or counted before an index into sent means anything.
 */
#include "Protocols/WEBSocket.h"

#include "Common/FakeStream.h"
#include "Exception.h"
#include "Protocols/WSRequest.h"
#include "Utils/Buffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using wstest::FakeStream;
using wstest::frameBytes;

namespace {

// One delivery to the socket: a control frame, or a whole message after its fragments have been
// joined.
struct Received {
    uint32_t opcode;
    std::string payload;
    bool operator==(const Received& o) const { return opcode == o.opcode && payload == o.payload; }
};

class TestSocket : public Protocols::WEBSocket {
public:
    // The default maximum 0x100000 is the 1048576 that the Refusals test expects in its error
    // text.
    TestSocket(uint32_t initial = 256, uint32_t max = 0x100000) : WEBSocket(initial, max) {}
    void onFrameData(uint32_t op, const uint8_t* data, uint32_t size) override
    {
        frames.push_back({op, std::string(reinterpret_cast<const char*>(data), size)});
    }
    // Empty frames arrive through this separate callback. Recording them in the same list keeps
    // their order relative to frames with data.
    void onEmptyFrame(uint32_t op) override { frames.push_back({op, std::string()}); }
    void onOpen() override { ++opened; }
    std::vector<Received> frames;
    // A counter and not a flag, so a second onOpen call would be noticed.
    int opened = 0;
};

// Runs through 'a' to 'w' and starts again at index 23, so bytes that were shifted by a few places
// or swapped between neighbours show up. It is plain ASCII and therefore also valid as the payload
// of a text frame.
std::string pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 23);
    return s;
}

// Builds strings that may contain zero bytes, at which a string literal would be cut short.
std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list) s += static_cast<char>(b);
    return s;
}

// A socket already past the handshake on the server side (frames unmasked outgoing).
struct OpenServer {
    // Declared before stream, because the initializer of stream uses it.
    TestSocket* ws = new TestSocket();
    std::shared_ptr<FakeStream> stream = FakeStream::make(ws);
    OpenServer()
    {
        stream->onConnected();
        stream->feed("GET /ws HTTP/1.1\r\nHost: h\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n");
        // Drops the 101 response, so that sent[0] is the first frame a test provokes.
        stream->sent.clear();
    }
};

} // namespace

// The first byte is the FIN bit 0x80 plus the opcode, so an unfinished text frame starts with
// 0x01. Up to 125 the length sits in the second byte; 126 to 65535 use the marker 0x7E and two
// bytes, and from 65536 on 0x7F and eight bytes, high byte first. The sizes lie on both sides of
// each boundary.
TEST(WEBSocketEncode, LengthFormsAndFlagsGolden)
{
    struct Case {
        uint32_t size;
        bool fin;
        uint32_t opcode;
        std::string header;
    } cases[] = {
        {0, true, 1, bytes({0x81, 0x00})},
        {125, true, 1, bytes({0x81, 0x7D})},
        {126, true, 2, bytes({0x82, 0x7E, 0x00, 0x7E})},
        {65535, false, 1, bytes({0x01, 0x7E, 0xFF, 0xFF})},
        {65536, true, 2, bytes({0x82, 0x7F, 0, 0, 0, 0, 0x00, 0x01, 0x00, 0x00})},
        {3, true, 9, bytes({0x89, 0x03})},
        {0, true, 8, bytes({0x88, 0x00})},
    };
    for (const Case& c : cases) {
        std::string payload = pattern(c.size);
        Utils::Buffer b;
        Protocols::WEBSocket::encodeFrame(b, c.fin, c.opcode, false, payload.data(), c.size);
        std::string out(reinterpret_cast<const char*>(b.data()), b.size());
        // Must hold before the substr calls below, which throw if the output is shorter than the
        // header.
        ASSERT_EQ(out.size(), c.header.size() + c.size) << c.size;
        EXPECT_EQ(out.substr(0, c.header.size()), c.header) << c.size;
        EXPECT_EQ(out.substr(c.header.size()), payload) << c.size;
    }
}

// Encodes the same payload twice: the keys must differ, and undoing the mask must give the payload
// back. The three sizes cover the three length forms.
TEST(WEBSocketEncode, MaskedFramesCarryFreshKeys)
{
    for (uint32_t size : {5u, 126u, 65536u}) {
        std::string payload = pattern(size);
        Utils::Buffer a, b;
        Protocols::WEBSocket::encodeFrame(a, true, 1, true, payload.data(), size);
        Protocols::WEBSocket::encodeFrame(b, true, 1, true, payload.data(), size);
        // Bytes before the key: 2 for size 5, 4 for size 126, 10 for size 65536.
        uint32_t hdr = size < 126 ? 2 : size <= 0xFFFF ? 4 : 10;
        ASSERT_EQ(a.size(), hdr + 4 + size);
        // The top bit of the second byte announces a masking key.
        EXPECT_TRUE(a.data()[1] & 0x80);
        EXPECT_NE(std::string(reinterpret_cast<const char*>(a.data()) + hdr, 4),
                  std::string(reinterpret_cast<const char*>(b.data()) + hdr, 4));
        const uint8_t* key = a.data() + hdr;
        std::string unmasked;
        // The four key bytes repeat over the payload, so byte 5 is combined with key[1].
        for (uint32_t i = 0; i < size; ++i) unmasked += static_cast<char>(a.data()[hdr + 4 + i] ^ key[i & 3]);
        EXPECT_EQ(unmasked, payload);
    }
}

// The result must not depend on how the bytes are cut up, even one at a time, when a header or key
// is spread over several reads. A control frame between two fragments is delivered at once, before
// the message it interrupts, and the joined message carries the opcode of its first fragment. In
// the masked case, 0x7f ^ 0x37 gives 0x48, 'H'.
TEST(WEBSocketParse, GoldenFramesInAnyChunking)
{
    const std::string p125 = pattern(125), p126 = pattern(126), p65535 = pattern(65535), p65536 = pattern(65536);
    struct Case {
        const char* name;
        std::string wire;
        std::vector<Received> expected;
    } cases[] = {
        {"unmasked text", bytes({0x81, 0x05, 'H', 'e', 'l', 'l', 'o'}), {{1, "Hello"}}},
        {"masked text", bytes({0x81, 0x85, 0x37, 0xfa, 0x21, 0x3d, 0x7f, 0x9f, 0x4d, 0x51, 0x58}), {{1, "Hello"}}},
        {"fragments reassembled",
         bytes({0x01, 0x03, 'H', 'e', 'l', 0x89, 0x01, 'x', 0x80, 0x02, 'l', 'o'}),
         {{9, "x"}, {1, "Hello"}}},
        {"empty unmasked and masked", bytes({0x81, 0x00, 0x82, 0x80, 1, 2, 3, 4}), {{1, ""}, {2, ""}}},
        {"long form with zero length", bytes({0x82, 0x7E, 0x00, 0x00, 0x81, 0x01, 'z'}), {{2, ""}, {1, "z"}}},
        {"125", bytes({0x82, 0x7D}) + p125, {{2, p125}}},
        {"126", bytes({0x82, 0x7E, 0x00, 0x7E}) + p126, {{2, p126}}},
        {"65535", bytes({0x82, 0x7E, 0xFF, 0xFF}) + p65535, {{2, p65535}}},
        {"65536", bytes({0x82, 0x7F, 0, 0, 0, 0, 0x00, 0x01, 0x00, 0x00}) + p65536, {{2, p65536}}},
        {"masked 126",
         bytes({0x82, 0xFE, 0x00, 0x7E, 0, 0, 0, 0}) + p126, // an all-zero key leaves the bytes as they are
         {{2, p126}}},
    };
    for (const Case& c : cases) {
        for (size_t chunk : {size_t(1), size_t(3), size_t(4096), SIZE_MAX}) {
            // A new server for each chunk size, since frames accumulate and a parser left in the
            // middle of a frame would spoil the next round.
            OpenServer s;
            if (c.wire.size() > 70000 && chunk < 4096) continue;
            s.stream->feed(c.wire, chunk);
            EXPECT_EQ(s.ws->frames, c.expected) << c.name << " chunk " << chunk;
        }
    }
}

// A frame of length zero is complete with its second byte. Waiting for a payload byte would hold
// it back until the peer sends something else.
TEST(WEBSocketParse, EmptyFrameDeliveredWithoutWaiting)
{
    OpenServer s;
    s.stream->feed(bytes({0x8A, 0x00}));
    ASSERT_EQ(s.ws->frames.size(), 1u);
    EXPECT_EQ(s.ws->frames[0].opcode, 10u);
    // The parser is back at the start, ready for the next header.
    EXPECT_EQ(s.ws->readState, Protocols::WEBSocket::ReadHeader);
}

// The declared length alone decides: the second case announces 0x200000, 2097152 bytes, and is
// refused with only three of them present. In the first case the high half of the length is 1,
// which makes 4 GiB. The two lengths just below that must be reported as too large and not be
// mistaken for internal values.
TEST(WEBSocketParse, Refusals)
{
    struct Case {
        const char* name;
        std::string wire;
        std::string error;
    } cases[] = {
        {"over 4 GiB", bytes({0x82, 0x7F, 0, 0, 0, 1, 0, 0, 0, 0}),
         "WSProtocol::doReadFrameHeader2 - frame large then 4G not supported"},
        {"frame above the maximum", bytes({0x82, 0x7F, 0, 0, 0, 0, 0x00, 0x20, 0x00, 0x00, 1, 2, 3}),
         "frame of 2097152 bytes larger than 1048576 bytes"},
        {"length of the stop sentinel", bytes({0x82, 0x7F, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}),
         "frame of 4294967295 bytes larger than"},
        {"masked, one below the sentinel", bytes({0x82, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFE, 1, 2, 3, 4}),
         "frame of 4294967294 bytes larger than"},
    };
    for (const Case& c : cases) {
        OpenServer s;
        try {
            s.stream->feed(c.wire);
            // Only reached if feed() returned normally.
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

// Unlike the length refusals, these faults don't throw: the socket answers with a close frame and
// marks itself Failed. The code follows the length byte, high byte first: 0x03EA is 1002, a
// protocol error, and 0x03EF is 1007, invalid payload data.
TEST(WEBSocketParse, ProtocolFaultsFailWithACloseCode)
{
    struct Case {
        const char* name;
        std::string wire;
        std::string close; // the close frame sent back (unmasked on the server side)
    } cases[] = {
        {"continuation without a message", bytes({0x80, 0x01, 'a'}), bytes({0x88, 0x02, 0x03, 0xEA})},
        {"new message inside a fragmented one", bytes({0x01, 0x01, 'a', 0x81, 0x01, 'b'}),
         bytes({0x88, 0x02, 0x03, 0xEA})},
        {"text that is not UTF-8", frameBytes(0x81, "\xC3\x28", reinterpret_cast<const uint8_t*>("kkkk")),
         bytes({0x88, 0x02, 0x03, 0xEF})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenServer s;
        // The valid frame behind the fault must be neither delivered nor answered.
        s.stream->feed(c.wire + bytes({0x81, 0x01, 'z'}));
        // This also covers the first fragment 'a', which never became a complete message.
        EXPECT_TRUE(s.ws->frames.empty());
        ASSERT_EQ(s.stream->sent.size(), 1u);
        EXPECT_EQ(s.stream->sentText(0), c.close);
        EXPECT_TRUE(s.ws->flags & Protocols::WEBSocket::Failed);
    }
}

// The maximum applies to the joined message as well as to a single frame. Each fragment has 0x0258
// = 600 bytes and fits below 1000, but together they reach 1200, so the second one throws and
// nothing is delivered.
TEST(WEBSocketParse, FragmentedMessageAboveMaximumRefused)
{
    auto* ws = new TestSocket(64, 1000);
    auto stream = FakeStream::make(ws);
    stream->onConnected();
    stream->feed("GET / HTTP/1.1\r\nSec-WebSocket-Key: a2V5\r\n\r\n");
    std::string part = pattern(600);
    stream->feed(bytes({0x01, 0x7E, 0x02, 0x58}) + part);
    EXPECT_THROW(stream->feed(bytes({0x80, 0x7E, 0x02, 0x58}) + part), Exception);
    EXPECT_TRUE(ws->frames.empty());
}

// Header names are matched without regard to case, and an Origin header adds the Access-Control
// lines with the origin echoed. A request without a key gets no answer, leaves the socket in New
// and never calls onOpen.
TEST(WEBSocketServer, UpgradeResponse)
{
    struct Case {
        std::string request;
        std::string response; // empty: refused
    } cases[] = {
        {"GET /ws HTTP/1.1\r\nHost: h\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nUser-Agent: UA/1\r\n\r\n",
         "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n"},
        {"GET /ws HTTP/1.1\r\norigin: http://o\r\nsec-websocket-key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n",
         "HTTP/1.1 101 Switching Protocols\r\nAccess-Control-Allow-Credentials: true\r\n"
         "Access-Control-Allow-Headers: content-type\r\nAccess-Control-Allow-Headers: authorization\r\n"
         "Access-Control-Allow-Headers: x-websocket-extensions\r\nAccess-Control-Allow-Headers: x-websocket-version\r\n"
         "Access-Control-Allow-Headers: x-websocket-protocol\r\nAccess-Control-Allow-Origin: http://o\r\n"
         "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n"},
        {"GET /ws HTTP/1.1\r\nHost: h\r\n\r\n", ""},
    };
    for (const Case& c : cases) {
        auto* ws = new TestSocket();
        auto stream = FakeStream::make(ws);
        stream->onConnected();
        // Checked before any request is fed: it has to be set by connecting alone.
        EXPECT_TRUE(stream->noDelay);
        stream->feed(c.request);
        if (c.response.empty()) {
            EXPECT_TRUE(stream->sent.empty());
            EXPECT_EQ(ws->connState, Protocols::WEBSocket::New);
            EXPECT_EQ(ws->opened, 0);
        } else {
            ASSERT_EQ(stream->sent.size(), 1u);
            EXPECT_EQ(stream->sentText(0), c.response);
            EXPECT_EQ(ws->connState, Protocols::WEBSocket::Open);
            EXPECT_EQ(ws->opened, 1);
        }
    }
}

// The socket keeps the user agent for itself and uses up the key header, so onHeader sees only
// X-A.
TEST(WEBSocketServer, KeepsUserAgentAndPassesOtherHeaders)
{
    struct HeaderSocket : TestSocket {
        void onHeader(Utils::StrSlice name, Utils::StrSlice value) override
        {
            headers.push_back(name.str() + "=" + value.str());
        }
        std::vector<std::string> headers;
    };
    auto* ws = new HeaderSocket();
    auto stream = FakeStream::make(ws);
    stream->onConnected();
    stream->feed("GET /ws HTTP/1.1\r\nX-A: 1\r\nSec-WebSocket-Key: a2V5\r\nUser-Agent: UA/2\r\n\r\n");
    EXPECT_EQ(ws->userAgent, "UA/2");
    EXPECT_EQ(ws->headers, std::vector<std::string>{"X-A=1"});
}

namespace {

// A client whose request is already sent. The user agent is assigned before sendHandshake because
// the request text is built there.
struct Client {
    TestSocket* ws = new TestSocket();
    std::shared_ptr<FakeStream> stream = FakeStream::make(ws);
    Client(std::string ua = {})
    {
        ws->userAgent = std::move(ua);
        stream->onConnected();
        ws->sendHandshake("/path?q=1", "example:8443");
    }
    // Computes the accept value a correct server would return for this client's own key, which
    // differs from client to client.
    std::string accept() const { return Protocols::WEBSocket::acceptValue(ws->handshakeKey); }
};

} // namespace

// The expected text is put together with the key the socket generated, since that can't be known
// in advance.
TEST(WEBSocketClient, HandshakeRequestText)
{
    Client c("Agent/1.0");
    ASSERT_EQ(c.stream->sent.size(), 1u);
    // A 16-byte nonce makes 24 characters in base64.
    EXPECT_EQ(c.ws->handshakeKey.size(), 24u);
    EXPECT_EQ(c.stream->sentText(0),
              "GET /path?q=1 HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nHost: example:8443\r\n"
              "Pragma: no-cache\r\nCache-Control: no-cache\r\nSec-WebSocket-Key: " +
                  c.ws->handshakeKey + "\r\nSec-WebSocket-Version: 13\r\nUser-Agent: Agent/1.0\r\n\r\n");
    EXPECT_EQ(c.ws->connState, Protocols::WEBSocket::Upgrading);

    // An empty user agent leaves out the whole header line.
    Client d;
    EXPECT_EQ(d.stream->sentText(0).find("User-Agent"), std::string::npos);
    EXPECT_NE(c.ws->handshakeKey, d.ws->handshakeKey);
}

// Upgrade and Connection values are compared without regard to case, and Connection may be a list
// that contains Upgrade. Each other case spoils one point and expects the message for it. The
// fixed value under "wrong accept" belongs to a different key than the client's.
TEST(WEBSocketClient, ResponseChecks)
{
    struct Case {
        const char* name;
        std::string head;  // %A% is replaced by the right accept value
        std::string error; // empty: accepted
    } cases[] = {
        {"good",
         "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Accept: %A%\r\n\r\n",
         ""},
        {"token list",
         "HTTP/1.1 101 OK\r\nupgrade: WebSocket\r\nconnection: keep-alive, Upgrade\r\n"
         "sec-websocket-accept: %A%\r\n\r\n",
         ""},
        {"keep-alive only", "HTTP/1.1 101 OK\r\nUpgrade: websocket\r\nConnection: keep-alive\r\n\r\n",
         "Bad CONNECTION method [keep-alive] in WS Response"},
        {"bad upgrade", "HTTP/1.1 101 OK\r\nUpgrade: h2c\r\n\r\n", "Bad UPGRADE method [h2c] in WS Response"},
        {"status 200", "HTTP/1.1 200 OK\r\n\r\n", "WSResponse::verify() - Bad HTTP Response status 200 [OK]"},
        {"redirect", "HTTP/1.1 302 Found\r\nLocation: http://x/\r\n\r\n",
         "WSResponse::verify() - Bad HTTP Response status (redirect) 302 [Found]"},
        {"no upgrade", "HTTP/1.1 101 OK\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: %A%\r\n\r\n",
         "WSResponse::verify() - Bad HTTP Response, [Upgrade] not found"},
        {"no connection", "HTTP/1.1 101 OK\r\nUpgrade: websocket\r\nSec-WebSocket-Accept: %A%\r\n\r\n",
         "WSResponse::verify() - Bad HTTP Response, [Connection] not found"},
        {"no accept", "HTTP/1.1 101 OK\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n",
         "WSResponse::verify() - Bad HTTP Response, [Sec-WebSocket-Accept] not found"},
        {"wrong accept",
         "HTTP/1.1 101 OK\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n",
         "[Sec-WebSocket-Accept] value"},
    };
    for (const Case& cs : cases) {
        Client c;
        std::string head = cs.head;
        // Cases without the placeholder are sent as they stand.
        if (auto at = head.find("%A%"); at != std::string::npos) head.replace(at, 3, c.accept());
        // A frame right behind the head is read too.
        head += bytes({0x81, 0x02, 'h', 'i'});
        // Pieces of 7 bytes split header lines, and the last piece can hold the end of the head
        // together with the start of the frame. The frame must still come out whole.
        if (cs.error.empty()) {
            c.stream->feed(head, 7);
            EXPECT_EQ(c.ws->connState, Protocols::WEBSocket::Open) << cs.name;
            EXPECT_EQ(c.ws->opened, 1) << cs.name;
            EXPECT_EQ(c.ws->frames, (std::vector<Received>{{1, "hi"}})) << cs.name;
        } else {
            try {
                c.stream->feed(head);
                ADD_FAILURE() << cs.name << ": accepted";
            } catch (const Exception& e) {
                EXPECT_NE(std::string(e.what()).find(cs.error), std::string::npos) << cs.name << ": " << e.what();
            }
            // A refused response must not open the socket, whatever the reason.
            EXPECT_EQ(c.ws->opened, 0) << cs.name;
        }
    }
}

// Client frames are masked. Each one here has 2 header bytes, 4 key bytes and 3 payload bytes, 9
// in all, and 0x83 is the mask bit plus length 3.
TEST(WEBSocketClient, OutgoingFramesMasked)
{
    Client c;
    c.stream->feed("HTTP/1.1 101 OK\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
                   c.accept() + "\r\n\r\n");
    // Removes the handshake request, so that only the two frames are counted.
    c.stream->sent.clear();
    c.ws->sendFrame(true, 1, "abc", 3);
    c.ws->sendFrame(true, 1, "abc", 3);
    ASSERT_EQ(c.stream->sent.size(), 2u);
    for (auto& f : c.stream->sent) {
        ASSERT_EQ(f.size(), 9u);
        EXPECT_EQ(f[0], 0x81);
        EXPECT_EQ(f[1], 0x83);
        // Payload byte 0 sits at index 6 and its key byte at index 2; byte 2 is at 8, with its key
        // at 4.
        EXPECT_EQ(f[6] ^ f[2], 'a');
        EXPECT_EQ(f[8] ^ f[4], 'c');
    }
    // Bytes 2 to 5 are the key. The two frames have the same text, so equal keys would make them
    // identical on the wire.
    EXPECT_NE(std::vector<uint8_t>(c.stream->sent[0].begin() + 2, c.stream->sent[0].begin() + 6),
              std::vector<uint8_t>(c.stream->sent[1].begin() + 2, c.stream->sent[1].begin() + 6));
}

// While open, a ping is answered with a pong (0x8A) that carries the same payload, and it is also
// passed to onFrameData. Once the socket has sent its own close frame, neither a ping nor
// sendFrame produces further output.
TEST(WEBSocketControl, PingAnsweredOnlyWhileOpen)
{
    OpenServer s;
    s.stream->feed(bytes({0x89, 0x84, 1, 2, 3, 4, 'p' ^ 1, 'i' ^ 2, 'n' ^ 3, 'g' ^ 4}));
    ASSERT_EQ(s.stream->sent.size(), 1u);
    EXPECT_EQ(s.stream->sentText(0), bytes({0x8A, 0x04, 'p', 'i', 'n', 'g'}));
    EXPECT_EQ(s.ws->frames, (std::vector<Received>{{9, "ping"}}));

    s.ws->close(nullptr); // own close frame: closing
    EXPECT_EQ(s.stream->sentText(1), bytes({0x88, 0x00}));
    EXPECT_EQ(s.ws->connState, Protocols::WEBSocket::Closing);
    s.stream->feed(bytes({0x89, 0x01, 'x'}));
    // Still the pong and the close frame: nothing was added for the second ping.
    EXPECT_EQ(s.stream->sent.size(), 2u);
    s.ws->sendFrame(true, 1, "late", 4);
    EXPECT_EQ(s.stream->sent.size(), 2u);
}

// Follows a close from the peer step by step: the close frame is delivered and answered with an
// empty one, the socket is Closing until its output has gone out, then Closed, and the stream
// closes on the next poll. 0x03E8 is code 1000, a normal closure.
TEST(WEBSocketControl, PeerCloseAnsweredThenStreamClosed)
{
    struct DisconnectSocket : TestSocket {
        void onDisconnected(ASIO::IOStream*) override { ++disconnected; }
        int disconnected = 0;
    };
    auto* ws = new DisconnectSocket();
    auto stream = FakeStream::make(ws);
    stream->onConnected();
    stream->feed("GET / HTTP/1.1\r\nSec-WebSocket-Key: a2V5\r\n\r\n");
    stream->sent.clear();
    stream->feed(bytes({0x88, 0x02, 0x03, 0xE8}));
    ASSERT_EQ(stream->sent.size(), 1u);
    EXPECT_EQ(stream->sentText(0), bytes({0x88, 0x00}));
    EXPECT_EQ(ws->connState, Protocols::WEBSocket::Closing);
    EXPECT_EQ(ws->frames, (std::vector<Received>{{8, bytes({0x03, 0xE8})}}));
    // A read error after the peer's close is not reported.
    ws->onIOError(stream.get(), ASIO::IOStream::READ, ASIO::Error("eof"));

    // Called by hand to signal that the close reply has left. This is what moves the socket from
    // Closing to Closed.
    ws->onAllDataSent(stream.get());
    EXPECT_EQ(ws->connState, Protocols::WEBSocket::Closed);
    // The stream's state and the disconnect callback are checked only after this poll, which
    // completes the closing.
    stream->poll();
    EXPECT_EQ(stream->state(), ASIO::IOStream::Closed);
    EXPECT_EQ(ws->disconnected, 1);
}

// Before the upgrade is finished there is no frame layer to say goodbye on, so close() shuts the
// stream without sending a close frame.
TEST(WEBSocketControl, CloseBeforeOpenClosesStream)
{
    Client c;
    c.ws->close(nullptr);
    c.stream->poll();
    EXPECT_EQ(c.stream->state(), ASIO::IOStream::Closed);
    EXPECT_EQ(c.stream->sent.size(), 1u); // only the handshake
}

// A subclass may handle a failed upgrade itself. The base check throws on the 307, the override
// catches that and sets Redirected, and the socket must then stay in Upgrading without calling
// onOpen.
TEST(WEBSocketClient, OverriddenCheckStopsOnRedirect)
{
    struct Redirecting : TestSocket {
        void checkUpgradeResponse(const uint8_t* data, uint32_t size) override
        {
            try {
                WEBSocket::checkUpgradeResponse(data, size);
            } catch (const Exception&) {
                location = "seen";
                // With the exception swallowed, this flag is what still tells the socket that the
                // response was not an upgrade.
                flags |= Redirected;
            }
        }
        std::string location;
    };
    auto* ws = new Redirecting();
    auto stream = FakeStream::make(ws);
    stream->onConnected();
    ws->sendHandshake("/", "h");
    stream->feed("HTTP/1.1 307 Temporary Redirect\r\nLocation: wss://other/\r\n\r\n");
    EXPECT_EQ(ws->location, "seen");
    EXPECT_EQ(ws->opened, 0);
    EXPECT_EQ(ws->connState, Protocols::WEBSocket::Upgrading);
}

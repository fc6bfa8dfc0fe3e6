#include "XFL/WSSession.h"

#include "Common/FakeStream.h"
#include "XFL/BaseFrameParser.h"
#include "XFL/BaseFrameWriter.h"
#include "XFL/LogMask.h"
#include "XFL/OutFrame.h"
#include "XFL/WSProtocol.h"
#include "XML/AttributesStorage.h"
#include "XML/XMLException.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using wstest::FakeStream;

namespace {

std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list) s += static_cast<char>(b);
    return s;
}

// Unmasks a client frame or strips an unmasked one: the text it carries.
std::string frameText(const std::vector<uint8_t>& f)
{
    size_t hdr = 2;
    size_t n = f[1] & 0x7F;
    if (n == 126) {
        n = static_cast<size_t>(f[2]) << 8 | f[3];
        hdr = 4;
    }
    std::string out;
    if (f[1] & 0x80) {
        const uint8_t* key = f.data() + hdr;
        for (size_t i = 0; i < n; ++i) out += static_cast<char>(f[hdr + 4 + i] ^ key[i & 3]);
    } else {
        out.assign(f.begin() + static_cast<long>(hdr), f.end());
    }
    return out;
}

// Records the elements found directly inside frames and at document level.
class RecordingParser : public XFL::BaseFrameParser {
public:
    using BaseFrameParser::BaseFrameParser;
    XML::Listener* onFrameTag(const std::string& name, const XML::AttributesStorage&) override
    {
        seen.push_back("frame:" + name);
        return nullptr; // keep it, to see its end
    }
    void onFrameTagEnd(const std::string& name) override { seen.push_back("end:" + name + "=" + text); }
    XML::Listener* onTopTag(const std::string& name, const XML::AttributesStorage& a) override
    {
        seen.push_back("top:" + name);
        return BaseFrameParser::onTopTag(name, a);
    }
    std::vector<std::string> seen;
};

struct Fixture {
    explicit Fixture(bool client) : session(client)
    {
        parser = new RecordingParser(session);
        session.setParser(parser);
        ws = new XFL::WSProtocol(256, 0x100000);
        ws->session = &session;
        stream = FakeStream::make(ws);
        stream->onConnected();
        if (client) {
            ws->sendHandshake("/", "h");
            stream->feed("HTTP/1.1 101 OK\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
                         Protocols::WEBSocket::acceptValue(ws->handshakeKey) + "\r\n\r\n");
        } else {
            stream->feed("GET / HTTP/1.1\r\nSec-WebSocket-Key: a2V5\r\n\r\n");
        }
        stream->sent.clear();
    }
    ~Fixture()
    {
        session.detachConnection(nullptr);
        stream->poll();
    }
    // A text message from the peer (server peers send unmasked, client peers masked).
    void receive(const std::string& text)
    {
        static const uint8_t key[4] = {9, 8, 7, 6};
        stream->feed(wstest::frameBytes(0x81, text, session.maskFrames ? nullptr : key));
    }
    void write(const std::string& element)
    {
        session.writer().out() += element;
        session.writer().flush();
    }

    XFL::WSSession session;
    RecordingParser* parser;
    XFL::WSProtocol* ws;
    std::shared_ptr<FakeStream> stream;
};

} // namespace

TEST(XFLWriter, FramesNumberedWithAckAndEncodedAsTextFrames)
{
    for (bool client : {false, true}) {
        Fixture f(client);
        f.write("<a/>");
        f.receive("<frame id=\"1\" ack=\"0\"><x/></frame>");
        f.write("<b>t</b>");
        ASSERT_EQ(f.stream->sent.size(), 2u);
        EXPECT_EQ(frameText(f.stream->sent[0]), "<frame id=\"1\" ack=\"0\"><a/></frame>");
        EXPECT_EQ(frameText(f.stream->sent[1]), "<frame id=\"2\" ack=\"1\"><b>t</b></frame>");
        EXPECT_EQ(f.stream->sent[0][0], 0x81);
        EXPECT_EQ((f.stream->sent[0][1] & 0x80) != 0, client);
        EXPECT_EQ(f.session.queuedCount, 2u);
    }
}

TEST(XFLWriter, LargeFrameFlushedBeforeNextElement)
{
    XFL::WSSession s(false);
    std::string big(XFL::BaseFrameWriter::kFlushAt, 'x');
    s.writer().out() += "<a>" + big + "</a>";
    s.writer().out() += "<b/>"; // the pending text is over the limit: frame 1 goes out first
    EXPECT_EQ(s.lastOutId, 1u);
    EXPECT_EQ(s.writer().pending(), "<b/>");
}

TEST(XFLSession, WriteFrameRefusesWrongNumber)
{
    XFL::WSSession s(false);
    auto* frame = new XFL::OutFrame(5);
    EXPECT_THROW(s.writeFrame(frame), Exception);
    EXPECT_EQ(s.queuedCount, 0u);
}

TEST(XFLSession, AcknowledgementsDropQueuedFrames)
{
    Fixture f(true);
    for (int i = 0; i < 4; ++i) f.write("<e/>");
    uint32_t oneFrame = f.session.queueFront()->size();
    EXPECT_EQ(f.session.queuedCount, 4u);
    f.receive("<ack lrfId=\"2\" />");
    EXPECT_EQ(f.session.queuedCount, 2u);
    EXPECT_EQ(f.session.queueFront()->id, 3u);
    EXPECT_EQ(f.session.queuedBytes, 2 * oneFrame);
    f.receive("<frame id=\"1\" ack=\"4\"></frame>");
    EXPECT_EQ(f.session.queuedCount, 0u);
    EXPECT_EQ(f.session.queuedBytes, 0u);
    EXPECT_EQ(f.stream->sent.size(), 4u); // the client echoes no acknowledgement
}

TEST(XFLSession, ServerAnswersEachAcknowledgement)
{
    Fixture f(false);
    f.receive("<frame id=\"1\" ack=\"0\"></frame>");
    f.receive("<ack lrfId=\"0\" />");
    f.receive("<ack lrfId=\"0\" />");
    ASSERT_EQ(f.stream->sent.size(), 2u);
    EXPECT_EQ(f.stream->sentText(0), bytes({0x81, 17}) + "<ack lrfId=\"1\" />");
    f.session.sendAck();
    EXPECT_EQ(f.stream->sentText(2), f.stream->sentText(0));
}

TEST(XFLSession, ClientSendAckIsMaskedAndNotQueued)
{
    Fixture f(true);
    f.receive("<frame id=\"7\" ack=\"0\"></frame>");
    f.session.sendAck();
    ASSERT_EQ(f.stream->sent.size(), 1u);
    EXPECT_EQ(frameText(f.stream->sent[0]), "<ack lrfId=\"7\" />");
    EXPECT_TRUE(f.stream->sent[0][1] & 0x80);
    EXPECT_EQ(f.session.queuedCount, 0u);
}

TEST(XFLParser, SequenceDuplicatesGapsAndOutOfBand)
{
    struct Step {
        std::string doc;
        uint32_t lastReceived;
        std::vector<std::string> seen;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"in order and duplicate",
         {{"<frame id=\"1\" ack=\"0\"><a>x</a></frame>", 1, {"frame:a", "end:a=x"}},
          {"<frame id=\"1\" ack=\"0\"><a>x</a></frame>", 1, {}},
          {"<frame id=\"2\" ack=\"0\"><b/></frame>", 2, {"frame:b", "end:b="}}}},
        {"gap accepted",
         {{"<frame id=\"1\" ack=\"0\"/>", 1, {}},
          {"<frame id=\"2\" ack=\"0\"/>", 2, {}},
          {"<frame id=\"4\" ack=\"0\"><c/></frame>", 4, {"frame:c", "end:c="}},
          {"<frame id=\"3\" ack=\"0\"><d/></frame>", 4, {}}}},
        {"out of band",
         {{"<frame id=\"0\" ack=\"0\"><o/></frame>", 0, {"frame:o", "end:o="}},
          {"<frame id=\"0\" ack=\"0\"><o/></frame>", 0, {"frame:o", "end:o="}}}},
        {"top level and deep elements",
         {{"<redirect url=\"u\"><x/></redirect>", 0, {"top:redirect"}},
          {"<frame id=\"1\" ack=\"0\"><a><deep><deeper/></deep>t</a></frame>", 1, {"frame:a", "end:a=t"}}}},
    };
    for (const Case& c : cases) {
        Fixture f(true);
        for (const Step& s : c.steps) {
            f.parser->seen.clear();
            f.receive(s.doc);
            EXPECT_EQ(f.session.lastReceivedId, s.lastReceived) << c.name << ": " << s.doc;
            EXPECT_EQ(f.parser->seen, s.seen) << c.name << ": " << s.doc;
        }
    }
}

TEST(XFLParser, IdZeroWithAckAppliesAckAndSkipsContent)
{
    Fixture f(true);
    f.write("<a/>");
    f.write("<b/>");
    f.receive("<frame id=\"0\" ack=\"1\"><z/></frame>");
    EXPECT_TRUE(f.parser->seen.empty());
    EXPECT_EQ(f.session.queuedCount, 1u);
    EXPECT_EQ(f.session.lastReceivedId, 0u);
}

TEST(XFLParser, MissingOrBadNumbersRefused)
{
    struct Case {
        std::string doc;
        std::string error;
    } cases[] = {
        {"<ack />", "Not find attribute:lrfId"},
        {"<frame id=\"1\"></frame>", "Not find attribute:ack"},
        {"<frame id=\"x\" ack=\"0\"></frame>", "Bad unsigned number format:x, for attribute:id"},
        {"<frame id=\"1\" ack=\"0\"><a></frame>", "Try close tag 'frame' but open tag 'a'"},
    };
    for (const Case& c : cases) {
        Fixture f(true);
        f.write("<q/>");
        try {
            f.receive(c.doc);
            ADD_FAILURE() << c.doc;
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.doc << ": " << e.what();
        }
        EXPECT_EQ(f.session.queuedCount, 1u);
    }
}

TEST(XFLSession, ReconnectResendsUnacknowledgedFramesFirst)
{
    XFL::WSSession session(true);
    session.writer().out() += "<offline/>";
    session.writer().flush(); // queued only
    EXPECT_EQ(session.lastOutId, 1u);

    auto* ws1 = new XFL::WSProtocol(256, 0x10000);
    ws1->session = &session;
    auto s1 = FakeStream::make(ws1);
    session.attachConnection(s1.get());
    ASSERT_EQ(s1->sent.size(), 1u);
    session.writer().out() += "<second/>";
    session.writer().flush();
    ASSERT_EQ(s1->sent.size(), 2u);

    // The connection drops: the protocol detaches the session, the queue stays.
    s1->close();
    EXPECT_EQ(session.connection(), nullptr);
    EXPECT_EQ(s1->protocol(), nullptr);
    s1->poll(); // the detached protocol is released here
    EXPECT_EQ(session.queuedCount, 2u);

    auto* ws2 = new XFL::WSProtocol(256, 0x10000);
    ws2->session = &session;
    auto s2 = FakeStream::make(ws2);
    session.attachConnection(s2.get());
    session.writer().out() += "<third/>";
    session.writer().flush();
    ASSERT_EQ(s2->sent.size(), 3u);
    // The same bytes, masking key included.
    EXPECT_EQ(s2->sent[0], s1->sent[0]);
    EXPECT_EQ(s2->sent[1], s1->sent[1]);
    EXPECT_EQ(frameText(s2->sent[2]), "<frame id=\"3\" ack=\"0\"><third/></frame>");
    session.detachConnection(nullptr);
    s2->poll();
}

TEST(XFLSession, DetachOfAnotherStreamKeepsCurrent)
{
    XFL::WSSession session(false);
    auto s1 = FakeStream::make(new XFL::WSProtocol(64, 1024));
    auto s2 = FakeStream::make(new XFL::WSProtocol(64, 1024));
    session.attachConnection(s1.get());
    session.detachConnection(s2.get());
    EXPECT_EQ(session.connection(), s1.get());
    session.attachConnection(s2.get()); // replaces and closes the first
    EXPECT_EQ(session.connection(), s2.get());
    EXPECT_EQ(s1->state(), ASIO::IOStream::Closed);
    s1->poll();
    session.detachConnection(nullptr);
    s2->poll();
}

TEST(XFLLogMask, SecretsMasked)
{
    struct Case {
        std::string in, out;
    } cases[] = {
        {"<hello to=\"1\" userToken=\"sekrit&amp;x\" ua=\"u\" />",
         "<hello to=\"1\" userToken=\"********\" ua=\"u\" />"},
        {"<hello userToken='sekrit' />", "<hello userToken='********' />"},
        {"<hello userToken = \"sekrit\" />", "<hello userToken = \"********\" />"},
        {"<hello userTokenX=\"keep\" userToken=\n'sekrit'/>", "<hello userTokenX=\"keep\" userToken=\n'********'/>"},
        {"<invite>v=0\r\na=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo1MjM0|2^20|1:32\r\n"
         "a=crypto:2 AES_CM_128_HMAC_SHA1_32 inline:WFlaMTIzNDU2Nzg5MDEyMzQ1Njc4OTAxMjM0\r\nm=audio</invite>",
         "<invite>v=0\r\na=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:********|2^20|1:32\r\n"
         "a=crypto:2 AES_CM_128_HMAC_SHA1_32 inline:********\r\nm=audio</invite>"},
        {"<message>inline:notakey</message>", "<message>inline:notakey</message>"},
        {"a=crypto:1 X inline:KEY", "a=crypto:1 X inline:********"},
        {"GET /gw/7/0123456789abcdef0123456789abcdef/tcp.gw HTTP/1.1\r\nHost: 127.0.0.1:9\r\n",
         "GET /gw/******** HTTP/1.1\r\nHost: 127.0.0.1:9\r\n"},
        {"GET /ws2sip HTTP/1.1\r\n", "GET /ws2sip HTTP/1.1\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(XFL::maskSecrets(c.in.data(), c.in.size()), c.out);
}

TEST(XFLSession, AttachOfUnownedStreamThrowsAndKeepsCurrent)
{
    XFL::WSSession session(false);
    auto owned = FakeStream::make(new XFL::WSProtocol(64, 1024));
    session.attachConnection(owned.get());
    FakeStream unowned(new XFL::WSProtocol(64, 1024));
    EXPECT_THROW(session.attachConnection(&unowned), std::bad_weak_ptr);
    EXPECT_EQ(session.connection(), owned.get());
    EXPECT_EQ(owned->state(), ASIO::IOStream::New);
    session.detachConnection(nullptr);
    owned->poll();
}

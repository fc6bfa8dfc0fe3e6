/*
 * Checks the WS2SIP XML signalling both ways: the text the frame writer produces, and the listener
 * calls that parsed XML leads to. A Fixture ties a Session to a Recorder, so parsed input ends up
 * as one string per callback, while written output is taken from the session's pending text.
 * Comparing the whole ordered call list also shows that ignored elements make no call. The table
 * tests build a new Fixture for each case, because the recorder accumulates calls and the session
 * remembers the peer's version. The last test feeds one session's output to another.
 */
#include "WS2SIP/Session.h"

#include "Exception.h"
#include "WS2SIP/FrameParser.h"
#include "WS2SIP/FrameParserListener.h"
#include "WS2SIP/FrameWriter.h"
#include "XML/Parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes each call as one line.
class Recorder : public WS2SIP::FrameParserListener {
public:
    void onRedirect(const std::string& url) override { add("redirect " + url); }
    void onHello(const WS2SIP::Hello& h, WS2SIP::Session&) override
    {
        // Attributes missing from the XML show up here with their defaults: without rtp the line
        // says rtp=1, and without chat it says chat=3.
        add("hello v=" + std::to_string(h.version) + " to=" + h.to + " name=" + h.name + " address=" + h.address +
            " userNumber=" + h.userNumber + " token=" + h.userToken + " ua=" + h.ua + " rtp=" + (h.rtp ? "1" : "0") +
            " chat=" + std::to_string(h.chat));
    }
    void onWelcome(const WS2SIP::Welcome& w) override
    {
        // rtpKey is printed apart from key because it falls back to it: key="6" alone gives
        // rtpKey=6, while an explicit rtpKey="7" wins.
        add("welcome v=" + std::to_string(w.version) + " sid=" + std::to_string(w.sid) +
            " key=" + std::to_string(w.key) + " rtpKey=" + std::to_string(w.rtpKey) + " sbc=" + w.sbcUrl +
            " gw=" + w.gwUrl + " vqr=" + w.vqr + " stun=" + w.stun);
    }
    void onInvite(const std::string& sdp) override { add("invite " + sdp); }
    void onResponse(int32_t status, const std::string& body) override
    {
        add("response " + std::to_string(status) + " " + body);
    }
    void onMessage(const std::string& text) override { add("message " + text); }
    void onChatMsg(const WS2SIP::ChatMsg& m) override
    {
        add("chatmsg " + m.fromSID + "|" + m.fromName + "|" + m.toSID + "|" + m.text + "|" + m.meta);
    }
    void onStoped(const std::string& reason) override { add("stoped " + reason); }
    void onReplaced() override { add("replaced"); }
    void onDtmf(const std::string& event) override { add("dtmf " + event); }
    void onAsn(bool on) override { add(std::string("asn ") + (on ? "on" : "off")); }
    void onSharePresent(bool paused) override { add(std::string("qvpresent ") + (paused ? "paused" : "live")); }
    void onVqr(const std::string& text) override { add("vqr " + text); }
    void onVideoCfg(uint32_t v, const std::string& streams, const std::string& slots) override
    {
        add("video-cfg " + std::to_string(v) + " " + streams + " " + slots);
    }
    void onVideoCmd(uint32_t v, const std::string& slots) override
    {
        add("video-cmd " + std::to_string(v) + " " + slots);
    }

    // Appends in call order, so the expected lists check order and number of calls as well as
    // content.
    void add(std::string s) { calls.push_back(std::move(s)); }
    std::vector<std::string> calls;
};

// The order of the members matters: session is given a reference to rec, so rec has to be
// constructed first and destroyed last.
struct Fixture {
    Recorder rec;
    WS2SIP::Session session{true, rec};

    // Takes one complete document per call. The session's parser is reset and a new XML parser is
    // made, but the session itself stays, so a version announced in one call still affects what is
    // written afterwards.
    void parse(const std::string& doc)
    {
        session.parser().reset();
        XML::Parser p;
        p.parseBuffer(doc.data(), static_cast<uint32_t>(doc.size()), &session.parser());
    }
    // Wraps elements that travel inside a frame. Document-level elements such as qvpresent are
    // passed to parse() without it.
    std::string frame(const std::string& inner) { return "<frame id=\"0\" ack=\"0\">" + inner + "</frame>"; }
    // Copies the pending text before flushing, so the result doesn't depend on what the flush does
    // to the buffer.
    std::string written()
    {
        std::string s = session.frameWriter().pending();
        session.frameWriter().flush();
        return s;
    }
};

} // namespace

TEST(WS2SIPWriter, ElementsGolden)
{
    // Gets the attribute names toNumber, userName and userEmail. rtp is left at its default and is
    // not written; chat 1 becomes chat="on".
    WS2SIP::Hello newForm;
    newForm.version = 65544;
    newForm.to = "+15551234";
    newForm.name = "A \"B\"";
    newForm.address = "a@b.c";
    newForm.userNumber = "100";
    newForm.userToken = "tok";
    newForm.ua = "UA/1";
    newForm.chat = 1;
    // Has no userNumber and comes out with the names to, fromName and fromNumber, although its
    // version is higher than that of newForm. chat 2 becomes "off", and a false rtp is written as
    // rtp="off".
    WS2SIP::Hello oldForm;
    oldForm.version = 65600; // the old form always says 65543
    oldForm.to = "200";
    oldForm.name = "N";
    oldForm.address = "300";
    oldForm.rtp = false;
    oldForm.chat = 2;
    oldForm.ua = "U";
    // Without address and token, but still with a userNumber, the new names are kept and the empty
    // attributes are left out. chat 3 writes no chat attribute.
    WS2SIP::Hello noEmail = newForm;
    noEmail.address.clear();
    noEmail.userToken.clear();
    noEmail.chat = 3;
    // The order is fromSID, fromName, toSID, text, meta. With the empty strings of bare, the three
    // attributes and the meta element disappear, and only the text element remains.
    WS2SIP::ChatMsg full{"s1", "Ann", "s2", "hi <b>", "m&"};
    WS2SIP::ChatMsg bare{"", "", "", "x", ""};

    struct Case {
        // Escaping differs by element: message text has both kinds of quotes escaped, while vqr
        // text keeps double quotes and escapes only the angle brackets and the ampersand.
        std::function<void(WS2SIP::FrameWriter&)> write;
        std::string text;
    } cases[] = {
        {[&](auto& w) { w.writeHello(newForm); },
         "<hello toNumber=\"+15551234\" userName=\"A &quot;B&quot;\" userEmail=\"a@b.c\" userNumber=\"100\" "
         "userToken=\"tok\" chat=\"on\" version=\"65544\" ua=\"UA/1\" />"},
        {[&](auto& w) { w.writeHello(oldForm); },
         "<hello to=\"200\" fromName=\"N\" fromNumber=\"300\" chat=\"off\" rtp=\"off\" version=\"65543\" ua=\"U\" />"},
        {[&](auto& w) { w.writeHello(noEmail); },
         "<hello toNumber=\"+15551234\" userName=\"A &quot;B&quot;\" userNumber=\"100\" version=\"65544\" ua=\"UA/1\" />"},
        {[&](auto& w) { w.writeInvite("v=0\r\no=- 1 1 IN IP4 1.2.3.4\r\n"); },
         "<invite>v=0\r\no=- 1 1 IN IP4 1.2.3.4\r\n</invite>"},
        {[&](auto& w) { w.writeMessage("a<b>&'\""); }, "<message>a&lt;b&gt;&amp;&apos;&quot;</message>"},
        {[&](auto& w) { w.writeStoped("say \"bye\""); }, "<stoped reason=\"say &quot;bye&quot;\" />"},
        {[&](auto& w) { w.writeVqr("k=\"v\" <&>"); }, "<vqr>k=\"v\" &lt;&amp;&gt;</vqr>"},
        {[&](auto& w) { w.writeChatMsg(full); },
         "<chatmsg fromSID=\"s1\" fromName=\"Ann\" toSID=\"s2\"><text>hi &lt;b&gt;</text><meta>m&amp;</meta></chatmsg>"},
        {[&](auto& w) { w.writeChatMsg(bare); }, "<chatmsg><text>x</text></chatmsg>"},
        {[&](auto& w) { w.writeResponse(-3, "b"); }, "<reInvite status=\"-3\">b</reInvite>"},
    };
    for (const Case& c : cases) {
        // No peer version has been announced to this new session, which is why the writeResponse
        // case expects reInvite.
        Fixture f;
        c.write(f.session.frameWriter());
        EXPECT_EQ(f.written(), c.text);
    }
}

// The peer's version picks the element name, whether it came in a hello or a welcome. The boundary
// lies between 65536, which still gets reInvite, and 65537, which gets response.
TEST(WS2SIPWriter, ResponseNameFollowsPeerVersion)
{
    struct Case {
        std::string announce;
        std::string element;
    } cases[] = {
        {"", "reInvite"},
        {"<welcome version=\"65536\" sid=\"1\" key=\"2\" />", "reInvite"},
        {"<welcome version=\"65537\" sid=\"1\" key=\"2\" />", "response"},
        {"<hello version=\"65544\" toNumber=\"1\" />", "response"},
        {"<welcome sid=\"1\" key=\"2\" />", "reInvite"}, // no version: 65536
    };
    for (const Case& c : cases) {
        Fixture f;
        // An empty announce parses nothing, so that case tests the session's initial state.
        if (!c.announce.empty()) f.parse(f.frame(c.announce));
        f.session.frameWriter().writeResponse(200, "sdp");
        EXPECT_EQ(f.written(), "<" + c.element + " status=\"200\">sdp</" + c.element + ">") << c.announce;
    }
}

// The version decides which attribute names are read. A hello with 65544 uses toNumber, one with
// 65543 or no version uses to; a welcome with 65537 takes mySBCURL and gwDirectURL, one without a
// version takes gwURL and ignores mySBCURL. Named entities are decoded but &#13; stays as it is.
// Inside a chatmsg text, nested tags vanish and their text stays, so a<b>x</b>c gives axc, whereas
// a text element below an unknown child is dropped.
TEST(WS2SIPParser, FrameElements)
{
    struct Case {
        std::string inner;
        // An element may lead to no call at all, as the unknown one does, without stopping the
        // elements after it.
        std::vector<std::string> calls;
    } cases[] = {
        {"<hello version=\"65544\" toNumber=\"9\" userName=\"N\" userEmail=\"e\" userNumber=\"7\" ua=\"u\" "
         "userToken=\"t\" rtp=\"off\" chat=\"on\" />",
         {"hello v=65544 to=9 name=N address=e userNumber=7 token=t ua=u rtp=0 chat=1"}},
        {"<hello version=\"65543\" to=\"9\" fromName=\"N\" fromNumber=\"8\" chat=\"off\"><x/></hello>",
         {"hello v=65543 to=9 name=N address=8 userNumber= token= ua= rtp=1 chat=2"}},
        {"<hello to=\"9\" fromName=\"N\" fromNumber=\"8\" chat=\"maybe\" />",
         {"hello v=65536 to=9 name=N address=8 userNumber= token= ua= rtp=1 chat=3"}},
        {"<welcome version=\"65537\" sid=\"5\" key=\"6\" mySBCURL=\"wss://s\" gwDirectURL=\"g\" stun=\"st\" />",
         {"welcome v=65537 sid=5 key=6 rtpKey=6 sbc=wss://s gw=g vqr= stun=st"}},
        {"<welcome sid=\"5\" key=\"6\" rtpKey=\"7\" gwURL=\"G\" mySBCURL=\"ignored\" vqr=\"q\" />",
         {"welcome v=65536 sid=5 key=6 rtpKey=7 sbc= gw=G vqr=q stun="}},
        {"<invite>v=0&#13;a&amp;b &lt;x&gt;</invite>", {"invite v=0&#13;a&b <x>"}},
        {"<message>hi &quot;you&quot;</message><vqr>r</vqr>", {"message hi \"you\"", "vqr r"}},
        {"<response status=\"-486\">busy</response>", {"response -486 busy"}},
        {"<stoped reason=\"a &quot;b&quot;\" /><dtmf event=\"5\" /><asn mode=\"on\" />",
         {"stoped a \"b\"", "dtmf 5", "asn on"}},
        {"<video-cfg version=\"2\" streams=\"s\" slots=\"l\" /><video-cmd version=\"3\" slots=\"m\" />",
         {"video-cfg 2 s l", "video-cmd 3 m"}},
        {"<chatmsg fromSID=\"1\" fromName=\"A\"><text>t&amp;1</text><odd><text>no</text></odd><meta>m</meta></chatmsg>",
         {"chatmsg 1|A||t&1|m"}},
        {"<chatmsg><text>a<b>x</b>c</text><meta>m<i/>n&amp;</meta></chatmsg>", {"chatmsg |||axc|mn&"}},
        {"<unknown a=\"1\"><text>x</text></unknown><dtmf event=\"1\"/>", {"dtmf 1"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.parse(f.frame(c.inner));
        EXPECT_EQ(f.rec.calls, c.calls) << c.inner;
    }
}

// These elements stand alone, without a frame around them. Cases with an empty list must parse
// without an exception and without a call; the dtmf inside an unknown element shows that its
// children are not dispatched.
TEST(WS2SIPParser, DocumentLevelElements)
{
    struct Case {
        std::string doc;
        std::vector<std::string> calls;
    } cases[] = {
        {"<qvpresent paused=\"on\"><x/></qvpresent>", {"qvpresent paused"}},
        {"<qvpresent paused=\"off\" />", {"qvpresent live"}},
        {"<replaced />", {"replaced"}},
        {"<asn mode=\"off\" />", {"asn off"}},
        {"<redirect url=\"wss://other/\" />", {"redirect wss://other/"}},
        {"<webmt><a/></webmt>", {}},
        {"<video />", {}},
        {"<other><dtmf event=\"1\"/></other>", {}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.parse(c.doc);
        EXPECT_EQ(f.rec.calls, c.calls) << c.doc;
    }
}

// A missing or malformed attribute throws out of the parse before the listener hears of the
// element. Which name is required follows the version: 65544 demands toNumber even when to is
// present, and 65543 the reverse.
TEST(WS2SIPParser, AttributeErrorsAbortTheFrame)
{
    struct Case {
        std::string inner;
        std::string error;
    } cases[] = {
        {"<hello version=\"65544\" to=\"1\" />", "Not find attribute:toNumber"},
        {"<hello version=\"65543\" toNumber=\"1\" fromName=\"a\" fromNumber=\"b\" />", "Not find attribute:to"},
        {"<welcome sid=\"x\" key=\"1\" />", "Bad unsigned number format:x, for attribute:sid"},
        {"<response status=\"2xx\">b</response>", "Bad number format:2xx, for attribute:status"},
        {"<asn mode=\"yes\" />", "Bad value: `yes', for attribute:`mode'. Must be `on' or `off'."},
        {"<stoped />", "Not find attribute:reason"},
    };
    for (const Case& c : cases) {
        Fixture f;
        try {
            // The valid dtmf behind the faulty element would be recorded if parsing carried on
            // after the error.
            f.parse(f.frame(c.inner + "<dtmf event=\"1\"/>"));
            ADD_FAILURE() << c.inner;
        } catch (const Exception& e) {
            // A substring match leaves open what else the exception text contains.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.inner << ": " << e.what();
        }
        EXPECT_TRUE(f.rec.calls.empty()) << c.inner;
    }
}

// Writer and reader are separate sessions, so the values can only arrive through the XML. The
// ampersand in the name has to survive escaping and decoding.
TEST(WS2SIPRoundTrip, WrittenHelloReadsBack)
{
    Fixture w;
    // With no userNumber set, the old form is written, hence version 65543 on the reading side.
    WS2SIP::Hello old;
    old.to = "555";
    old.name = "Bob & Co";
    old.address = "777";
    old.ua = "ua";
    w.session.frameWriter().writeHello(old);
    Fixture r;
    r.parse(r.frame(w.written()));
    EXPECT_EQ(r.rec.calls, std::vector<std::string>{
                               "hello v=65543 to=555 name=Bob & Co address=777 userNumber= token= ua=ua rtp=1 chat=3"});
    // Reading the hello must also store its version in the session, since later response names
    // depend on it.
    EXPECT_EQ(r.session.peerVersion, 65543u);
}

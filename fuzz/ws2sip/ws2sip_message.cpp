// WS2SIP: arbitrary input read inside a frame and as a document; and written as a message text,
// which must read back as it was (up to a NUL, without carriage returns, which XML drops).
#include "FuzzLog.h"
#include "Exception.h"
#include "WS2SIP/FrameParserListener.h"
#include "WS2SIP/FrameWriter.h"
#include "WS2SIP/Session.h"
#include "XFL/BaseFrameParser.h"
#include "XML/Parser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Keeps the text of the last message for the comparison at the end of the target and ignores the
// other events.
class Listener : public WS2SIP::FrameParserListener {
public:
    void onHello(const WS2SIP::Hello&, WS2SIP::Session&) override {}
    void onWelcome(const WS2SIP::Welcome&) override {}
    void onInvite(const std::string&) override {}
    void onResponse(int32_t, const std::string&) override {}
    void onMessage(const std::string& text) override { last = text; }
    void onChatMsg(const WS2SIP::ChatMsg&) override {}
    void onStoped(const std::string&) override {}
    void onReplaced() override {}
    void onDtmf(const std::string&) override {}
    void onAsn(bool) override {}
    std::string last;
};

void parse(WS2SIP::Session& s, const std::string& doc)
{
    // An earlier document may have ended in a refusal halfway, so the session's parser starts anew
    // for each one.
    s.parser().reset();
    XML::Parser p;
    p.parseBuffer(doc.data(), static_cast<uint32_t>(doc.size()), &s.parser());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    std::string input(reinterpret_cast<const char*>(data), size);
    Listener listener;
    WS2SIP::Session session(false, listener);
    for (const std::string& doc : {"<frame id=\"1\" ack=\"0\">" + input + "</frame>", input}) {
        try {
            parse(session, doc);
        } catch (const Exception&) {}
    }

    // Without a NUL, find gives npos and substr takes the whole input. For the bytes a, CR, LF, b,
    // NUL, c the expected text is a, LF, b.
    std::string expected = input.substr(0, input.find('\0'));
    std::string noCr;
    for (char c : expected)
        if (c != '\r') noCr += c;
    // The writer gets the raw input, NUL and carriage returns included, so the cut is tested and
    // not prepared here.
    session.frameWriter().writeMessage(input);
    std::string written = "<frame id=\"0\" ack=\"0\">" + session.frameWriter().pending() + "</frame>";
    // A marker that shows whether onMessage ran: without it, an empty input would match an empty
    // text left from before.
    listener.last = "\x01unset";
    // There is no try here: a refusal of the session's own output leaves the target as a crash.
    parse(session, written);
    if (listener.last != noCr) std::abort();
    return 0;
}

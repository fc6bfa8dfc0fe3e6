// Frames as the call client receives them from the session border controller: arbitrary input
// read inside a frame and as a document by the WS2SIP parser, and handed to a call channel
// (answers, offers, RT text with responses and PINGs) whose media side is the test fake.
#include "../../voip/tests/Common/FakeMedia.h"
#include "Exception.h"
#include "FuzzLog.h"
#include "VoIPChannel.h"
#include "WS2SIP/FrameParserListener.h"
#include "WS2SIP/Session.h"
#include "XFL/BaseFrameParser.h"
#include "XML/Parser.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

namespace {

// Stands at both ends of the path: the WS2SIP parser calls it as the listener, and the on...
// methods pass what was parsed to the VoIPChannel base as if it came from the network. What the
// base wants to send is dropped.
class Channel : public qv::VoIPChannel, public WS2SIP::FrameParserListener {
public:
    using VoIPChannel::VoIPChannel;
    void sendOffer(const std::string&) override {}
    void sendAnswer(const std::string&) override {}
    void sendMessage(const std::string&) override {}
    void sendChatMessage(const std::string&, const std::string&, const std::string&, const std::string&) override {}
    void close() override {}
    void ready() { setReady(true); }

    void onHello(const WS2SIP::Hello&, WS2SIP::Session&) override {}
    void onWelcome(const WS2SIP::Welcome&) override {}
    void onInvite(const std::string& sdp) override
    {
        // A description that parseSDP refuses yields no offer, and the channel stays as it was.
        if (auto offer = m_media->parseSDP(sdp, currentParams())) (void)onOffer(*offer);
    }
    // Status 200 carries the answer's description, 180 only moves the call to Ringing, and other
    // statuses change nothing.
    void onResponse(int32_t status, const std::string& sdp) override
    {
        if (status == 200)
            if (auto answer = m_media->parseSDP(sdp, currentParams())) (void)onAnswer(*answer);
        if (status == 180) setCallState(qv::CallState::Ringing);
    }
    void onMessage(const std::string& text) override { onRTMessage(text); }
    void onChatMsg(const WS2SIP::ChatMsg& m) override { onChatMessage(m.fromSID, m.toSID, m.text, m.meta); }
    void onStoped(const std::string&) override { setCallState(qv::CallState::Ending); }
    void onReplaced() override { setCallState(qv::CallState::Ending); }
    void onDtmf(const std::string&) override {}
    void onAsn(bool) override {}
};

// The session's frame parser outlives a document, and the one before may have stopped in the
// middle of an element, so it is reset first. The XML parser is new each time.
void parse(WS2SIP::Session& s, const std::string& doc)
{
    s.parser().reset();
    XML::Parser p;
    p.parseBuffer(doc.data(), static_cast<uint32_t>(doc.size()), &s.parser());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    voiptest::installFakeMedia();
    const std::string input(reinterpret_cast<const char*>(data), size);
    qv::Notice start(qv::Notice::Start, nullptr);
    // The notice is filled in before the channel is built, because it serves both the constructor
    // and start().
    start.setIntAttr("secure_media", 1);
    start.setIntAttr("set_media", 1);
    start.mediaStates()[1] = qv::MediaState{1, 0, 9};
    Channel channel(start);
    channel.start(start);
    channel.ready();
    // Declared after the channel it refers to, so it is destroyed first.
    WS2SIP::Session session(true, channel);
    // Both documents go through one session and one channel, so the second meets the call state
    // the first left. A refusal of the first does not skip the second.
    for (const std::string& doc : {"<frame id=\"1\" ack=\"0\">" + input + "</frame>", input}) {
        try {
            parse(session, doc);
        } catch (const std::exception&) {}
    }
    return 0;
}

// RT text as a call client gets it. The splitters first: arbitrary input cut into lines and
// fields, read as media lists and numbers; lines never hold CR or LF, and a field list is never
// empty. Then the client's consumer through the SIP engine: a call client starts a call, whose
// channel (made by the target's channel factory, ready at once) reports the call state of the
// input's first line ("<state> <session id>"); the client's requests after it up to a NUL wait for
// the connection or go to the channel; the channel's answer names the session id and connects the
// call, and the rest reaches the channel as RT text from the SBC (NOTIFY-*, RESPONSE, the session
// controller's lines), which hands it to the session and the client. The SIP engine's loop and the
// service loop run on the fuzzing thread: what each input posts on them runs before the next.
#include "../../voip/tests/Common/FakeMedia.h"
#include "ASIO/EventLoop.h"
#include "FuzzLog.h"
#include "RTParser.h"
#include "SIPEngine.h"
#include "ServiceContext.h"
#include "TestSupport/Pump.h"
#include "VoIPChannel.h"
#include "VoIPClient.h"
#include "VoIPSession.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

namespace {

class Reader : public qv::RTParser {
public:
    Utils::Result<void, qv::Error> onMessage(const Fields& f) override
    {
        if (f.empty()) std::abort();
        for (const std::string& field : f) {
            if (field.find_first_of("\r\n") != std::string::npos) std::abort();
            (void)parseMediaList(field);
            (void)toU32(field);
            (void)toI64(field);
        }
        ++lines;
        return {};
    }
    size_t lines = 0;
};

class Client final : public qv::VoIPClient {
public:
    void onStartCallResult(int32_t) override {}
    void onTerminateResult(int32_t) override {}
    void onCallStateChanged(int32_t) override {}
    void onMediaStateChanged(int32_t, int32_t) override {}
    void onRTMessage(const std::string& text) override { rtBytes += text.size(); }
    size_t rtBytes = 0;
};

// The call's signalling channel without a transport: ready at once, what it would send is dropped.
class Channel final : public qv::VoIPChannel {
public:
    explicit Channel(const qv::Notice& start) : VoIPChannel(start) { setReady(true); }
    void sendOffer(const std::string&) override { ++offers; }
    void sendAnswer(const std::string&) override {}
    void sendMessage(const std::string&) override {}
    void sendChatMessage(const std::string&, const std::string&, const std::string&, const std::string&) override {}
    void close() override { qv::SIPEngine::instance()->onWSChannelClosed(session().get(), this); }
    size_t offers = 0;
};

// The fake media parameters, the service loop and the SIP engine's channel factory, made once;
// both loops run here.
struct Engine {
    ASIO::EventLoop loop{false};
    std::shared_ptr<Channel> channel;

    Engine()
    {
        voiptest::installFakeMedia();
        qv::ServiceContext::process().loop.store(&loop);
        qv::SIPEngine::instance()->setChannelFactory([this](const qv::Notice& n) {
            channel = std::make_shared<Channel>(n);
            return channel;
        });
    }
    // Runs what the engine's and the service's loops hold, and what that posts in turn.
    void drain()
    {
        auto engine = qv::SIPEngine::instance();
        for (int i = 0; i < 8 && (hasWork(*engine) || hasWork(loop)); ++i) {
            TestSupport::drain(*engine);
            TestSupport::drain(loop);
        }
    }
    static bool hasWork(ASIO::EventLoop& l)
    {
        l.ioContext().restart();
        return l.ioContext().poll_one() > 0;
    }
};

void splitters(const std::string& input)
{
    size_t count = 0;
    for (const std::string& line : qv::RTParser::splitLines(input)) {
        if (line.empty() || line.find_first_of("\r\n") != std::string::npos) std::abort();
        if (!qv::RTParser::splitFields(line).empty()) ++count;
    }
    Reader r;
    r.parse(input);
    if (r.lines != count) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    static Engine engine;
    const std::string input(reinterpret_cast<const char*>(data), size);
    splitters(input);

    const size_t first = input.find('\n');
    const std::string head = input.substr(0, first);
    const std::string rest = first == std::string::npos ? std::string() : input.substr(first + 1);
    const size_t nul = rest.find('\0');
    const std::string requests = rest.substr(0, nul);
    const std::string rt = nul == std::string::npos ? rest : rest.substr(nul + 1);
    const auto f = qv::RTParser::splitFields(head);
    const auto number = [&](size_t i) -> int64_t {
        if (f.size() <= i) return -1;
        const auto n = qv::RTParser::toI64(f[i]);
        return n ? *n : -1;
    };
    const int64_t state = number(0), sid = number(1);
    {
        Client client;
        client.startCall(qv::VoIPClient::LineInfo{}, "fuzz");
        engine.drain();
        const std::shared_ptr<Channel> channel = engine.channel;
        // The state the channel reports before the answer: requests wait in the client until the
        // call is connected (3, 4), then go to the channel.
        if (channel && state >= 0 && state <= 7) channel->setCallState(static_cast<qv::CallState>(state));
        engine.drain();
        try {
            client.sendMessage(requests);
        } catch (const std::exception&) {}
        engine.drain();
        if (channel && channel->offers > 0 && sid >= 0 && sid <= 0xFFFFFFFF) {
            if (auto answer = voiptest::installFakeMedia()->parseSDP(
                    "c=IN IP4 127.0.0.1\ni=connectionId:" + std::to_string(sid) + "\nm=screen 5000 TCP 22\n"
                    "a=crypto:2 AES_CM_128_HMAC_SHA1_80 inline:QUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFB\n", channel->currentParams()))
                (void)channel->onAnswer(*answer);
            engine.drain();
        }
        if (channel) channel->onRTMessage(rt);
        else client.onRTText(rt);
        engine.drain();
    }
    engine.drain();
    // A channel the client's end left open closes with it.
    if (engine.channel && qv::SIPEngine::instance()->channelCount() > 0) engine.channel->close();
    engine.channel = nullptr;
    engine.drain();
    return 0;
}

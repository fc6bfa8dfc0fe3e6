// The client's requests as they leave through its queue: media additions folded into the start
// notice or batched in the 100 ms window, DTMF held until connected, MUTE-SELF in both forms, and
// the conference's hold. The SIP engine's channel is a recording one that is ready at once.
#include "../Common/ServiceFixture.h"
#include "TestSupport/LogCapture.h"
#include "AudioFacade.h"
#include "../MediaTestSupport/FakeEngines.h"
#include "FacadeFactory.h"
#include "MediaDispatcher.h"
#include "MediaInstall.h"
#include "MediaSet.h"
#include "SIPEngine.h"
#include "ScreenFacade.h"
#include "SessionController.h"
#include "VoIPChannel.h"
#include "VideoFacade.h"
#include "VoIPSession.h"

#include <thread>
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

using voiptest::pumpUntil;

// Runs a VoIPClient's calls through its queue, the SIP engine and a channel that keeps offers and
// lines instead of sending them. ClientQueue's start() and answer() bring a call to connected; the
// tests then post RT text to the engine thread and wait with pumpUntil for what the client, the
// dispatcher or the channel shows. ClientFacades adds facades that write their calls into a
// FacadeLog, which also holds the settings they report back. Tests read the channel from another
// thread than the engine's, so its records and the fixture's pointer to it are kept under locks.
// Work is posted, so a test must wait for one effect before it can claim that another did not
// happen.
class RecordingChannel : public qv::VoIPChannel {
public:
    explicit RecordingChannel(const qv::Notice& n) : VoIPChannel(n) { setReady(true); }
    void sendOffer(const std::string& sdp) override
    {
        std::lock_guard<std::mutex> g(lock);
        offers.push_back(sdp);
    }
    void sendAnswer(const std::string&) override {}
    void sendMessage(const std::string& text) override
    {
        std::lock_guard<std::mutex> g(lock);
        lines.push_back(text);
    }
    void sendChatMessage(const std::string&, const std::string&, const std::string&, const std::string&) override {}
    // No transport will report the end, so the engine is told right here; TearDown waits for state
    // 7 after a hang-up that was accepted.
    void close() override { qv::SIPEngine::instance()->onWSChannelClosed(session().get(), this); }

    size_t offerCount()
    {
        std::lock_guard<std::mutex> g(lock);
        return offers.size();
    }
    std::string offer(size_t i)
    {
        std::lock_guard<std::mutex> g(lock);
        // Throws when there is no such offer, so wait for offerCount() to reach i + 1 first.
        return offers.at(i);
    }
    // Hands out a copy, so the caller can look at it without holding the lock while the engine
    // thread adds lines.
    std::vector<std::string> sentLines()
    {
        std::lock_guard<std::mutex> g(lock);
        return lines;
    }

    // Guards both vectors; tests should read them through the methods above.
    std::mutex lock;
    std::vector<std::string> offers, lines;
};

class ClientQueue : public ::testing::Test {
protected:
    void SetUp() override
    {
        voiptest::serviceLoop();
        // After the service (and its fake dispatchers): the client's session gets one of them.
        client = std::make_unique<voiptest::RecordingClient>();
        // The factory captures the fixture, so it must not stay installed after the test; TearDown
        // takes it out.
        qv::SIPEngine::instance()->setChannelFactory([this](const qv::Notice& n) {
            auto c = std::make_shared<RecordingChannel>(n);
            std::lock_guard<std::mutex> g(lock);
            channel = c;
            // The two attributes joined into one text: "0" and "1" give "01".
            startPrompts = n.getAttr("welcome_prompt").value() + n.getAttr("all_prompts").value();
            return c;
        });
    }
    void TearDown() override
    {
        // A call that never started is refused at once (3): only an accepted hang-up waits for its end.
        if (client) {
            // The last result decides how long to wait. If it is 1, the hang-up was accepted and
            // state 7 must follow; any other code means no end is coming.
            client->terminateCall(-1);
            EXPECT_TRUE(pumpUntil([&] {
                const auto& r = client->terminateResults;
                return client->reached(7) || (!r.empty() && r.back() != 1);
            }));
        }
        // Removed only after the wait above, while the fixture the factory points to still exists.
        qv::SIPEngine::instance()->setChannelFactory({});
    }
    // Null until the engine has made the channel, so check it first. The returned pointer keeps
    // the channel alive even if the fixture's own is replaced.
    std::shared_ptr<RecordingChannel> ch()
    {
        std::lock_guard<std::mutex> g(lock);
        return channel;
    }
    // Answers the first offer on the engine thread: the call is connected as session 77.
    void answer()
    {
        // Waits for exactly one offer, so answer() has to be called before anything can cause a
        // second one.
        ASSERT_TRUE(pumpUntil([&] { return ch() && ch()->offerCount() == 1; }));
        auto c = ch();
        // The task holds its own pointer to the channel, which keeps it alive until the engine
        // thread gets to it.
        qv::SIPEngine::instance()->post([c] {
            const auto taken = c->onAnswer(voiptest::installFakeMedia()
                                               ->parseSDP("c=IN IP4 127.0.0.1\ni=connectionId:77\nm=audio 4000 RTP/SAVP 9 101\n"
                                                          "a=crypto:2 AES_CM_128_HMAC_SHA1_80 "
                                                          "inline:QUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFB\n",
                                                          c->currentParams())
                                               .value());
            EXPECT_TRUE(taken.ok());
        });
        // Returns only when the client itself has seen state 4, so a test can go on as connected.
        ASSERT_TRUE(pumpUntil([&] { return client->reached(4); }));
    }
    void start()
    {
        qv::VoIPClient::LineInfo li;
        li.sbcUrl = "ws://127.0.0.1:9/";
        // Nothing is there yet when this returns: the channel and its offer appear later, so wait
        // for them as answer() does.
        client->startCall(li, "test");
    }
    // Null when the session's dispatcher is not the fake one; assert the result before using it.
    std::shared_ptr<voiptest::FakeDispatcher> dispatcher()
    {
        return std::dynamic_pointer_cast<voiptest::FakeDispatcher>(
            qv::OLCManager::instance().getMediaDispatcher(client->session()));
    }

    std::mutex lock;
    std::shared_ptr<RecordingChannel> channel;
    std::string startPrompts; // "welcome_prompt" and "all_prompts" of the start notice
    std::unique_ptr<voiptest::RecordingClient> client;
};

TEST(SessionRegistry, AnUnknownClientFailsWithTheRegistrysTexts)
{
    // No object lives at this address; it serves only as a lookup key and as text in the messages.
    auto* unknown = reinterpret_cast<qv::VoIPClient*>(uintptr_t{0x1000});
    std::ostringstream client;
    // Printed as a void pointer, so the address has the form that the messages are compared with.
    client << static_cast<const void*>(unknown);
    const auto sessions = qv::OLCManager::instance().getSessions(unknown);
    ASSERT_FALSE(sessions);
    EXPECT_EQ(sessions.message(), "VoIPSessions haven't been found: VoIPClient(" + client.str() + ") doesn't exist");
    // The null session appears in the message as 0.
    const auto gone = qv::OLCManager::instance().unregisterSession(unknown, nullptr);
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.message(), "VoIPClient(" + client.str() + ") can't unregister session(0): not found");
}

TEST_F(ClientQueue, AudioAddedBeforeTheStartIsInTheFirstOfferAndDtmfWaitsForTheConnection)
{
    client->addMedia({{1, qv::MediaState{1, 0, 9}}});
    // Asked for before there is a call, yet its result is 1: it is held back until the connection
    // instead of being refused.
    client->sendDTMF("1");
    start();
    answer();
    // The asked codec 9 leads the list, and the line end in the pattern rules out further payloads
    // after 101.
    EXPECT_NE(ch()->offer(0).find("m=audio 65535 RTP/SAVP 9 0 101\n"), std::string::npos);
    ASSERT_TRUE(pumpUntil([&] { return !client->dtmfResults.empty(); }));
    EXPECT_EQ(client->dtmfResults[0], 1);
}

TEST_F(ClientQueue, OneChannelPerSessionAndNoticesWithoutOneAreRefused)
{
    client->sendDTMF("1"); // queued until connected, so it does not count here
    auto other = std::make_unique<voiptest::RecordingClient>();
    qv::Notice dtmf(qv::Notice::Dtmf, other->session());
    dtmf.setAttr("dtmf", "1");
    // Given straight to the engine, past the client's queue, which would have held it. The engine
    // finds no channel for this session and answers 3.
    qv::SIPEngine::instance()->notify(dtmf);
    ASSERT_TRUE(pumpUntil([&] { return !other->dtmfResults.empty(); }));
    EXPECT_EQ(other->dtmfResults[0], 3);
    start();
    start();
    ASSERT_TRUE(pumpUntil([&] { return client->startResults.size() == 2; }));
    // The first start is reported with 1 although no answer came; the second finds the session's
    // channel in place and gets 2.
    EXPECT_EQ(client->startResults, (std::vector<int32_t>{1, 2}));
}

TEST_F(ClientQueue, AdditionsInOneWindowLeaveAsOneOffer)
{
    client->addMedia({{1, qv::MediaState{1, 0, 9}}});
    start();
    answer();
    client->addMedia({{4, qv::MediaState{4, 0, -1}}});
    client->addMedia({{1, qv::MediaState{1, 0, 0}}});
    // The video addition and the audio change come out together: the count goes from 1 to 2, not
    // to 3.
    ASSERT_TRUE(pumpUntil([&] { return ch()->offerCount() == 2; }));
    EXPECT_NE(ch()->offer(1).find("m=video"), std::string::npos);
    // Nothing else follows the merged one.
    client->sendDTMF("2");
    // The DTMF was requested after the additions, so its result marks a point by which an offer
    // still waiting before it would have been counted.
    ASSERT_TRUE(pumpUntil([&] { return !client->dtmfResults.empty(); }));
    EXPECT_EQ(ch()->offerCount(), 2u);
}

TEST_F(ClientQueue, MuteSelfAtOnceOrOnlyWhenTheConferenceAccepts)
{
    client->addMedia({{1, qv::MediaState{1, 0, 9}}});
    start();
    answer();
    auto d = dispatcher();
    ASSERT_TRUE(d);
    client->sendMessage("MUTE-SELF 1 True 77");
    EXPECT_TRUE(d->serverMute); // the four-field form mutes when sent
    client->sendMessage("MUTE-SELF 2 False 77 novoice");
    // The fifth field, "novoice", defers the change: the mute stays on until the conference has
    // responded.
    EXPECT_TRUE(d->serverMute);
    auto c = ch();
    // One line at a time: the second MUTE-SELF goes out only after the response to request 1.
    ASSERT_TRUE(pumpUntil([&] { return c->sentLines().size() == 1; }));
    qv::SIPEngine::instance()->post([c] { c->onRTMessage("RESPONSE 1 0\n"); });
    ASSERT_TRUE(pumpUntil([&] { return c->sentLines().size() == 2; }));
    qv::SIPEngine::instance()->post([c] { c->onRTMessage("RESPONSE 2 3\n"); }); // refused: no change
    // Waits until the refusal has come through to the client; checked earlier, an unchanged mute
    // would prove nothing.
    ASSERT_TRUE(pumpUntil([&] { return client->rt.find("RESPONSE 2 3\n") != std::string::npos; }));
    EXPECT_TRUE(d->serverMute);
    client->sendMessage("MUTE-SELF 3 False 77 novoice");
    ASSERT_TRUE(pumpUntil([&] { return c->sentLines().size() == 3; }));
    qv::SIPEngine::instance()->post([c] { c->onRTMessage("RESPONSE 3 0\n"); });
    ASSERT_TRUE(pumpUntil([&] { return !d->serverMute; }));
}

TEST_F(ClientQueue, HoldOfTheOwnSessionSetsEveryMediaInactiveAndBack)
{
    client->addMedia({{1, qv::MediaState{1, 0, 9}}});
    start();
    answer();
    // back() on an empty vector is undefined, so a first media state must be in before the waits
    // below.
    ASSERT_TRUE(pumpUntil([&] { return !client->mediaStates.empty(); }));
    auto c = ch();
    // The last field is the session that the hold is for; 77 is this call's own, so its audio goes
    // to state 3.
    qv::SIPEngine::instance()->post([c] { c->onRTMessage("NOTIFY-HOLD 1 x True 77\n"); });
    ASSERT_TRUE(pumpUntil([&] { return client->mediaStates.back() == std::make_pair(1, 3); }));
    qv::SIPEngine::instance()->post([c] { c->onRTMessage("NOTIFY-HOLD 1 x False 77\nNOTIFY-HOLD 1 x True 78\n"); });
    ASSERT_TRUE(pumpUntil([&] { return client->mediaStates.back() == std::make_pair(1, 4); }));
    // The hold for session 78 came in the same text as the release and must add no second inactive
    // state.
    EXPECT_EQ(std::count(client->mediaStates.begin(), client->mediaStates.end(), std::make_pair(1, 3)), 1);
}

// The session's facades as the signalling calls them: a factory of recording facades is in place
// while the client is made.
struct FacadeLog {
    // One text for each recorded call, in call order. Tests compare whole texts, so a change to a
    // format below has to be made in their expectations too.
    std::vector<std::string> calls;
    // The facades read these settings anew at each question, so a test can turn one on or off
    // during a call.
    bool welcome = true;
    bool levels = true;
    bool volumes = false, noise = false;
    bool aloneCheck = false;
    uint32_t aloneTimeout = 0;
    std::string playout, recording; // the selected devices' guids
    std::set<uint32_t> refused; // sessions the video agent does not take
    // When set: what it had logged by the time the audio facade forgot its codec.
    const TestSupport::LogCapture* capture = nullptr;
    std::string loggedAtCodecReset;
    // Counts whole texts only: "levels 4 7" is not found by asking for "levels".
    size_t count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }
};

// The port simply follows a colon and IPv6 gets no brackets, so ::1 with port 5000 reads
// "::1:5000".
std::string text(const qv::MediaEndpoint& e)
{
    return e.address + ":" + std::to_string(e.port);
}

class RecordingFacades : public qv::FacadeFactory {
public:
    explicit RecordingFacades(FacadeLog& log) : m_log(log) {}
    std::shared_ptr<qv::AudioFacade> createAudio(const std::shared_ptr<qv::VoIPSession>&) override
    {
        struct Audio : qv::AudioFacade {
            explicit Audio(FacadeLog& l) : log(l) {}
            bool isWelcomePromptEnabled() const override { return log.welcome; }
            bool isAllPromptsEnabled() const override { return true; }
            void setAudioCodec(int32_t c) override { log.calls.push_back("codec " + std::to_string(c)); }
            void resetAudioCodec() override
            {
                // The snapshot is taken before the call is logged, so a test that has seen "codec
                // reset" finds it already filled.
                if (log.capture) log.loggedAtCodecReset = log.capture->lines();
                log.calls.push_back("codec reset");
            }
            bool isAloneCheckEnabled() const override { return log.aloneCheck; }
            uint32_t getAloneTimeout() const override { return log.aloneTimeout; }
            std::string playoutDeviceGuid() const override { return log.playout; }
            std::string recordingDeviceGuid() const override { return log.recording; }
            void onAloneTimeout(bool leftAlone) override
            {
                log.calls.push_back(std::string("alone ") + (leftAlone ? "left" : "nobody"));
            }
            void onActiveSpeakers(const std::map<uint32_t, int32_t>&) override { log.calls.push_back("speakers"); }
            bool isAudioLevelsEnabled() const override { return log.levels; }
            void onAudioLevels(int32_t in, int32_t out) override
            {
                log.calls.push_back("levels " + std::to_string(in) + " " + std::to_string(out));
            }
            bool isVolumesEnabled() const override { return log.volumes; }
            bool isNoiseSuppressionFeedbackEnabled() const override { return log.noise; }
            void onVolumes(uint32_t mic, uint32_t speaker) override
            {
                log.calls.push_back("volumes " + std::to_string(mic) + " " + std::to_string(speaker));
            }
            void onNoiseSuppressionFeedback(uint16_t flags) override
            {
                log.calls.push_back("noise " + std::to_string(flags));
            }
            FacadeLog& log;
        };
        return std::make_shared<Audio>(m_log);
    }
    std::shared_ptr<qv::VideoFacade> createVideo(const std::shared_ptr<qv::VoIPSession>&) override
    {
        struct Video : qv::VideoFacade {
            explicit Video(FacadeLog& l) : log(l) {}
            bool acceptsSession(uint32_t id) const override { return !log.refused.count(id); }
            FacadeLog& log;
        };
        return std::make_shared<Video>(m_log);
    }
    std::shared_ptr<qv::ScreenFacade> createScreen(const std::shared_ptr<qv::VoIPSession>&) override
    {
        struct Screen : qv::ScreenFacade {
            explicit Screen(FacadeLog& l) : log(l) {}
            void detachAgent() override { log.calls.push_back("screen detach"); }
            bool onStart(uint32_t id, const qv::MediaEndpoint& server, const qv::MediaEndpoint& internal,
                         const std::string& fingerprint, const std::string& name) override
            {
                log.calls.push_back("screen start " + std::to_string(id) + " " + text(server) + " " + text(internal) +
                                    " " + fingerprint + " " + name);
                return true;
            }
            void stop() override { log.calls.push_back("screen stop"); }
            void onEndpointChanged(const qv::MediaEndpoint& server, const qv::MediaEndpoint& internal,
                                   const std::string& fingerprint, const std::string& name) override
            {
                log.calls.push_back("screen endpoint " + text(server) + " " + text(internal) + " " + fingerprint + " " +
                                    name);
            }
            void onBroadcasterChanged(uint32_t id, int64_t sub) override
            {
                log.calls.push_back("broadcaster " + std::to_string(id) + " " + std::to_string(sub));
            }
            FacadeLog& log;
        };
        return std::make_shared<Screen>(m_log);
    }

private:
    FacadeLog& m_log;
};

class ClientFacades : public ClientQueue {
protected:
    // Over the running service's facade factory, which comes back after.
    void SetUp() override
    {
        log.welcome = false;
        voiptest::serviceLoop();
        // Read after the service is up, since it is the running service's factory that has to come
        // back.
        previous = qv::FacadeFactory::current();
        qv::FacadeFactory::install(std::make_shared<RecordingFacades>(log));
        // Makes the client, so the recording factory must be installed by now or the session would
        // get other facades.
        ClientQueue::SetUp();
    }
    void TearDown() override
    {
        // The call ends first, still with the recording factory in place; only then does the
        // previous one return.
        ClientQueue::TearDown();
        qv::FacadeFactory::install(previous);
    }
    // True as soon as the text is there, even from earlier in the test. To show that a call came
    // once, check the count as well.
    bool logged(const std::string& call)
    {
        return pumpUntil([&] { return log.count(call) > 0; });
    }
    FacadeLog log;
    std::shared_ptr<qv::FacadeFactory> previous;
};

TEST_F(ClientFacades, PromptsComeFromTheAudioFacadeAndItFollowsTheNegotiatedCodec)
{
    ASSERT_NE(client->getAudioEngine(), nullptr);
    client->addMedia({{1, qv::MediaState{1, 0, 9}}});
    start();
    answer();
    {
        // The channel factory writes startPrompts under this lock when the engine makes the
        // channel.
        std::lock_guard<std::mutex> g(lock);
        EXPECT_EQ(startPrompts, "01"); // welcome prompt off, all prompts on
    }
    // Handed to the session directly, without a media negotiation; the facade hears of it later,
    // so the call is awaited.
    client->session()->onMediaStateNotice({{"media_type", "1"}, {"media_state", "4"}, {"audio_codec", "9"}});
    ASSERT_TRUE(logged("codec 9"));
    client->session()->onChannelNotice({{"call_state", "7"}});
    ASSERT_TRUE(logged("codec reset"));
    // The end of the call stops the screen facade once, even though no sharing was started.
    EXPECT_EQ(log.count("screen stop"), 1u);
}

TEST_F(ClientFacades, TheAudioFacadeForgetsItsCodecAfterTheEndedStateIsLogged)
{
    client->addMedia({{1, qv::MediaState{1, 0, 9}}});
    start();
    answer();
    // Created after the connection, so what it holds comes from the end of the call.
    TestSupport::LogCapture capture;
    log.capture = &capture;
    client->session()->onChannelNotice({{"call_state", "7"}});
    ASSERT_TRUE(logged("codec reset"));
    // The capture goes away with this test body, while TearDown still ends the call; a reset at
    // that point must not follow the pointer.
    log.capture = nullptr;
    EXPECT_NE(log.loggedAtCodecReset.find("state is changed to 7"), std::string::npos) << log.loggedAtCodecReset;
}

TEST_F(ClientFacades, ScreenSharingStartsWithTheReportedEndpointsOnceAndStopsWithTheMedia)
{
    client->addMedia({{1, qv::MediaState{1, 0, 9}}});
    start();
    answer();
    const qv::NoticeAttrs endpoint = {{"media_type", "2"},        {"endpoint_address", "127.0.0.1"},
                                      {"endpoint_port", "5000"},  {"internal_address", "10.0.0.2"},
                                      {"internal_port", "6000"},  {"crt_fingerprint", "AB12"},
                                      {"crt_cname", "share.test"}};
    client->session()->onMediaNotice(endpoint);
    client->session()->onMediaNotice(endpoint); // the same endpoints again: not passed on
    ASSERT_TRUE(logged("screen endpoint 127.0.0.1:5000 10.0.0.2:6000 AB12 share.test"));
    // Carries only the server endpoint, with the new port 5001. The internal endpoint, fingerprint
    // and name in the expected start come from the endpoint notice before it.
    client->session()->onMediaStateNotice({{"media_type", "2"},
                                           {"media_state", "4"},
                                           {"media_mode", "0"},
                                           {"endpoint_address", "127.0.0.1"},
                                           {"endpoint_port", "5001"}});
    ASSERT_TRUE(logged("screen start 77 127.0.0.1:5001 10.0.0.2:6000 AB12 share.test"));
    // State 7 of media type 2 ends the sharing while the call itself goes on.
    client->session()->onMediaStateNotice({{"media_type", "2"}, {"media_state", "7"}, {"media_mode", "0"}});
    ASSERT_TRUE(logged("screen stop"));
    // Two equal notices, one call: the count shows that the repeated one was dropped.
    EXPECT_EQ(log.count("screen endpoint 127.0.0.1:5000 10.0.0.2:6000 AB12 share.test"), 1u);
    EXPECT_EQ(log.count("screen start 77 127.0.0.1:5001 10.0.0.2:6000 AB12 share.test"), 1u);
}

TEST_F(ClientFacades, AnEndpointThatIsNoAddressThrowsAndNothingIsStored)
{
    client->addMedia({{1, qv::MediaState{1, 0, 9}}});
    start();
    answer();
    const qv::NoticeAttrs good = {{"media_type", "2"},       {"endpoint_address", "::1"},
                                  {"endpoint_port", "5000"}, {"internal_address", "10.0.0.2"},
                                  {"internal_port", "6000"}, {"crt_fingerprint", "AB12"},
                                  {"crt_cname", "share.test"}};
    // Spoils one address at a time, so each of the two must be refused on its own.
    for (const char* key : {"endpoint_address", "internal_address"}) {
        qv::NoticeAttrs bad = good;
        bad[key] = "share.host";
        // Called on the client rather than through the session, so the exception reaches the test.
        EXPECT_ANY_THROW(client->onEndpointNotice(bad)) << key;
    }
    // The state notice has the same rule for its address: 300 is above 255, so this is no IPv4
    // address.
    EXPECT_ANY_THROW(client->onMediaStateNotice({{"media_type", "2"},
                                                 {"media_state", "4"},
                                                 {"media_mode", "0"},
                                                 {"endpoint_address", "300.1.2.3"},
                                                 {"endpoint_port", "5001"}}));
    // The refused notices must not get in the way of a good one, which goes through once and with
    // an IPv6 address.
    client->onEndpointNotice(good);
    EXPECT_EQ(log.count("screen endpoint ::1:5000 10.0.0.2:6000 AB12 share.test"), 1u);
    for (const auto& call : log.calls) EXPECT_EQ(call.find("share.host"), std::string::npos) << call;
}

TEST_F(ClientFacades, TheBroadcasterGoesToTheScreenFacadeAndRefusedSessionsAreForbidden)
{
    client->addMedia({{1, qv::MediaState{1, 0, 9}}});
    start();
    answer();
    // Set before the join text is posted, so the answer for session 88 is already no when the text
    // is read.
    log.refused.insert(88);
    auto join = [](uint32_t id) {
        return "NOTIFY-JOIN " + std::to_string(id) +
               " audio None 0 Speaker False False False False \"N\" 1 False 0 0 0 0 0 0 0 0 False 0\n";
    };
    auto c = ch();
    // Both members join in one text, and the broadcast follows after the end of the joining.
    const std::string rt = join(88) + join(89) + "NOTIFY-ENDOFJOINING\nNOTIFY-BROADCAST-START 89 x\n";
    qv::SIPEngine::instance()->post([c, rt] { c->onRTMessage(rt); });
    ASSERT_TRUE(logged("broadcaster 89 0"));
    // The conference view takes the text in a later turn of the service loop.
    auto& controller = client->session()->getController();
    // Session 89 serves as the mark: 88 joined ahead of it in the same text, so once 89 is listed,
    // the absence of 88 means it was refused and not merely late.
    ASSERT_TRUE(pumpUntil([&] { return controller.getSessions().count(89) > 0; }));
    const auto sessions = controller.getSessions();
    EXPECT_EQ(sessions.count(88), 0u);
    EXPECT_EQ(sessions.count(89), 1u);
}

TEST_F(ClientFacades, AMemberThatSetsItsScreenSharingAsPresenterBecomesTheBroadcaster)
{
    client->addMedia({{1, qv::MediaState{1, 0, 9}}});
    start();
    answer();
    auto c = ch();
    const std::string join = "NOTIFY-JOIN 89 audio None 0 Speaker False False False False \"N\" 1 False 0 0 0 0 0 0 "
                             "0 0 False 0\nNOTIFY-ENDOFJOINING\n";
    qv::SIPEngine::instance()->post([c, join] { c->onRTMessage(join); });
    // The member must be known first, or the check for no broadcast could pass just because the
    // text had not been read.
    ASSERT_TRUE(pumpUntil([&] { return client->session()->getController().getSessions().count(89) > 0; }));
    EXPECT_EQ(log.count("broadcaster 89 0"), 0u) << "audio alone broadcasts nothing";
    // Screen sharing without the presenter mark is no broadcast; with it, the member broadcasts.
    const std::string set = "NOTIFY-SET_MEDIA 89 audio,screensharing\nNOTIFY-SET_MEDIA 89 audio,screensharing:p\n";
    qv::SIPEngine::instance()->post([c, set] { c->onRTMessage(set); });
    ASSERT_TRUE(logged("broadcaster 89 0"));
    // Two SET_MEDIA lines were sent and one broadcast came: only the line with ":p" counts.
    EXPECT_EQ(log.count("broadcaster 89 0"), 1u);
}

TEST_F(ClientFacades, TheDispatchersLevelReadingsReachTheAudioFacadeWhileItWantsThem)
{
    auto& loop = voiptest::serviceLoop();
    // A dispatcher from the media factory, not the fixture's fake, made for the same session. The
    // test owns it and has to stop it.
    auto d = std::dynamic_pointer_cast<qv::MediaDispatcher>(qv::mediaDispatcherFactory(loop)(client->session()));
    ASSERT_TRUE(d);
    auto voice = std::make_shared<MediaTest::FakeVoiceChannel>(loop);
    // The two values differ, so a swap of input and output would show in the expected "levels 4
    // 7".
    voice->input = 4;
    voice->output = 7;
    d->addEngine(1, voice);
    ASSERT_TRUE(logged("levels 4 7")); // the first 250 ms tick: both of the channel's levels
    // The facade is asked at the time of the reading, so this takes effect in the middle of the
    // call.
    log.levels = false;
    client->session()->onAudioLevels(5, 5);
    // Posted after it, in order: once the codec arrives the reading has been dropped.
    client->session()->onMediaStateNotice({{"media_type", "1"}, {"media_state", "4"}, {"audio_codec", "3"}});
    ASSERT_TRUE(logged("codec 3"));
    EXPECT_EQ(log.count("levels 5 5"), 0u);
    d->stop();
}

TEST_F(ClientFacades, TheLevelTickReadsNoLevelsWhileTheAudioFacadeWantsNone)
{
    auto& loop = voiptest::serviceLoop();
    auto d = std::dynamic_pointer_cast<qv::MediaDispatcher>(qv::mediaDispatcherFactory(loop)(client->session()));
    ASSERT_TRUE(d);
    // Turned off before the engine is added, so that even the first tick finds no wish for levels.
    log.levels = false;
    log.volumes = true;
    auto voice = std::make_shared<MediaTest::FakeVoiceChannel>(loop);
    voice->microphone = 10;
    voice->speaker = 20;
    d->addEngine(1, voice);
    // With levels off, the volumes are the only sign that a tick has run; without them the zero
    // below could simply be too early.
    ASSERT_TRUE(logged("volumes 10 20")); // the tick ran
    // Stricter than finding no call in the log: the channel was not even asked for its levels.
    EXPECT_EQ(voice->levelReads.load(), 0);
    EXPECT_EQ(log.count("levels 0 0"), 0u);
    log.levels = true;
    // The same dispatcher picks the change up on a later tick; 0 0 are the levels of a fake
    // channel that has none set.
    ASSERT_TRUE(logged("levels 0 0"));
    EXPECT_GT(voice->levelReads.load(), 0);
    d->stop();
}

TEST_F(ClientFacades, TheVoiceChannelWatchesAsTheAudioFacadeSaysAndItsAloneReportReachesTheFacade)
{
    auto& loop = voiptest::serviceLoop();
    auto d = std::dynamic_pointer_cast<qv::MediaDispatcher>(qv::mediaDispatcherFactory(loop)(client->session()));
    ASSERT_TRUE(d);
    log.aloneCheck = true;
    log.aloneTimeout = 30;
    log.playout = "speakers-guid";
    // These have to be set before setupVoice, which builds the channel's settings from what the
    // facade says.
    log.recording = "headset-guid";
    auto voice = std::make_shared<MediaTest::FakeVoiceChannel>(loop);
    d->addEngine(1, voice);
    // Muted ahead of the setup, so the mute has to travel in the settings themselves.
    d->setServerMute(true);
    d->setupVoice({"127.0.0.1", 4000}, 3);
    ASSERT_TRUE(pumpUntil([&] {
        // The settings may be written on another thread, so they are read under the channel's
        // lock, here and in the checks.
        std::lock_guard<std::mutex> g(voice->lock);
        return !voice->settings.empty();
    }));
    {
        std::lock_guard<std::mutex> g(voice->lock);
        ASSERT_EQ(voice->settings.size(), 1u);
        EXPECT_TRUE(voice->settings[0].serverMute) << "a client's call carries the server mute";
        EXPECT_TRUE(voice->settings[0].aloneCheck);
        EXPECT_EQ(voice->settings[0].aloneTimeout, 30u);
        // The facade's alone check sets only aloneCheck; leftAloneCheck is a separate setting and
        // stays off.
        EXPECT_FALSE(voice->settings[0].leftAloneCheck);
        EXPECT_TRUE(voice->settings[0].playoutEnabled);
        EXPECT_EQ(voice->settings[0].playoutDevice, "speakers-guid");
        EXPECT_EQ(voice->settings[0].recordingDevice, "headset-guid");
    }
    // The report comes from the voice thread; the facade hears it on the service loop.
    std::thread voiceThread([&] { voice->reportAlone(true); });
    // Joined before going on, because the thread uses the test's local channel by reference.
    voiceThread.join();
    ASSERT_TRUE(logged("alone left"));
    d->stop();
}

TEST_F(ClientFacades, TheLevelTickHandsOnVolumesAndNoiseFeedbackOnlyWhileTheFacadeWantsThem)
{
    auto& loop = voiptest::serviceLoop();
    auto d = std::dynamic_pointer_cast<qv::MediaDispatcher>(qv::mediaDispatcherFactory(loop)(client->session()));
    ASSERT_TRUE(d);
    auto voice = std::make_shared<MediaTest::FakeVoiceChannel>(loop);
    // 0x0100 is 256, a value above one byte, so the expected "noise 256" also shows that the flags
    // arrive in their full 16 bits.
    voice->noise = 0x0100;
    voice->microphone = 200;
    voice->speaker = 51;
    d->addEngine(1, voice);
    // Levels are on by default, so this call proves that a tick ran while volumes and noise were
    // still off.
    ASSERT_TRUE(logged("levels 0 0"));
    EXPECT_EQ(log.count("volumes 200 51"), 0u);
    EXPECT_EQ(log.count("noise 256"), 0u);
    // Turned on while the dispatcher runs: a later tick has to ask again, not keep the first
    // answer.
    log.volumes = true;
    log.noise = true;
    ASSERT_TRUE(logged("volumes 200 51"));
    ASSERT_TRUE(logged("noise 256"));
    d->stop();
}

} // namespace

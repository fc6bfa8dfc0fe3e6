// The client's requests as they leave through its queue: media additions folded into the start
// notice or batched in the 100 ms window, DTMF held until connected, MUTE-SELF in both forms, and
// the conference's hold. The SIP engine's channel is a recording one that is ready at once.
#include "../Common/ServiceFixture.h"
#include "SIPEngine.h"
#include "VoIPChannel.h"
#include "VoIPSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using voiptest::pumpUntil;

class RecordingChannel : public qv::VoIPChannel {
public:
    explicit RecordingChannel(const qv::Notice& n) : VoIPChannel(n) { setReady(true); }
    void sendOffer(const qv::MediaSet& offer) override
    {
        std::lock_guard<std::mutex> g(lock);
        offers.push_back(offer.writeSDP());
    }
    void sendAnswer(const qv::MediaSet&) override {}
    void sendMessage(const std::string& text) override
    {
        std::lock_guard<std::mutex> g(lock);
        lines.push_back(text);
    }
    void sendChatMessage(const std::string&, const std::string&, const std::string&, const std::string&) override {}
    void close() override { qv::SIPEngine::instance()->onWSChannelClosed(session().get(), this); }

    size_t offerCount()
    {
        std::lock_guard<std::mutex> g(lock);
        return offers.size();
    }
    std::string offer(size_t i)
    {
        std::lock_guard<std::mutex> g(lock);
        return offers.at(i);
    }
    std::vector<std::string> sentLines()
    {
        std::lock_guard<std::mutex> g(lock);
        return lines;
    }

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
        qv::SIPEngine::instance()->setChannelFactory([this](const qv::Notice& n) {
            auto c = std::make_shared<RecordingChannel>(n);
            std::lock_guard<std::mutex> g(lock);
            channel = c;
            return c;
        });
    }
    void TearDown() override
    {
        if (client) {
            client->terminateCall(-1);
            pumpUntil([&] { return client->reached(7); });
        }
        qv::SIPEngine::instance()->setChannelFactory({});
    }
    std::shared_ptr<RecordingChannel> ch()
    {
        std::lock_guard<std::mutex> g(lock);
        return channel;
    }
    // Answers the first offer on the engine thread: the call is connected as session 77.
    void answer()
    {
        ASSERT_TRUE(pumpUntil([&] { return ch() && ch()->offerCount() == 1; }));
        auto c = ch();
        qv::SIPEngine::instance()->post([c] {
            c->onAnswer(voiptest::installFakeMedia()->parseSDP(
                "c=IN IP4 127.0.0.1\ni=connectionId:77\nm=audio 4000 RTP/SAVP 9 101\n"
                "a=crypto:2 AES_CM_128_HMAC_SHA1_80 inline:QUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFB\n",
                c->currentParams()));
        });
        ASSERT_TRUE(pumpUntil([&] { return client->reached(4); }));
    }
    void start()
    {
        qv::VoIPClient::LineInfo li;
        li.sbcUrl = "ws://127.0.0.1:9/";
        client->startCall(li, "test");
    }
    std::shared_ptr<voiptest::FakeDispatcher> dispatcher()
    {
        return std::dynamic_pointer_cast<voiptest::FakeDispatcher>(
            qv::OLCManager::instance().getMediaDispatcher(client->session()));
    }

    std::mutex lock;
    std::shared_ptr<RecordingChannel> channel;
    std::unique_ptr<voiptest::RecordingClient> client;
};

TEST_F(ClientQueue, AudioAddedBeforeTheStartIsInTheFirstOfferAndDtmfWaitsForTheConnection)
{
    client->addMedia({{1, qv::MediaState{1, 0, 9}}});
    client->sendDTMF("1");
    start();
    answer();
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
    qv::SIPEngine::instance()->notify(dtmf);
    ASSERT_TRUE(pumpUntil([&] { return !other->dtmfResults.empty(); }));
    EXPECT_EQ(other->dtmfResults[0], 3);
    start();
    start();
    ASSERT_TRUE(pumpUntil([&] { return client->startResults.size() == 2; }));
    EXPECT_EQ(client->startResults, (std::vector<int32_t>{1, 2}));
}

TEST_F(ClientQueue, AdditionsInOneWindowLeaveAsOneOffer)
{
    client->addMedia({{1, qv::MediaState{1, 0, 9}}});
    start();
    answer();
    client->addMedia({{4, qv::MediaState{4, 0, -1}}});
    client->addMedia({{1, qv::MediaState{1, 0, 0}}});
    ASSERT_TRUE(pumpUntil([&] { return ch()->offerCount() == 2; }));
    EXPECT_NE(ch()->offer(1).find("m=video"), std::string::npos);
    // Nothing else follows the merged one.
    client->sendDTMF("2");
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
    EXPECT_TRUE(d->serverMute);
    auto c = ch();
    ASSERT_TRUE(pumpUntil([&] { return c->sentLines().size() == 1; }));
    qv::SIPEngine::instance()->post([c] { c->onRTMessage("RESPONSE 1 0\n"); });
    ASSERT_TRUE(pumpUntil([&] { return c->sentLines().size() == 2; }));
    qv::SIPEngine::instance()->post([c] { c->onRTMessage("RESPONSE 2 3\n"); }); // refused: no change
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
    ASSERT_TRUE(pumpUntil([&] { return !client->mediaStates.empty(); }));
    auto c = ch();
    qv::SIPEngine::instance()->post([c] { c->onRTMessage("NOTIFY-HOLD 1 x True 77\n"); });
    ASSERT_TRUE(pumpUntil([&] { return client->mediaStates.back() == std::make_pair(1, 3); }));
    qv::SIPEngine::instance()->post([c] { c->onRTMessage("NOTIFY-HOLD 1 x False 77\nNOTIFY-HOLD 1 x True 78\n"); });
    ASSERT_TRUE(pumpUntil([&] { return client->mediaStates.back() == std::make_pair(1, 4); }));
    EXPECT_EQ(std::count(client->mediaStates.begin(), client->mediaStates.end(), std::make_pair(1, 3)), 1);
}

} // namespace

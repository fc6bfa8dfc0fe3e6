// The notice queue of a call's channel: one notice in progress, RT responses matched by id,
// bounded resends, time-outs that fail a notice instead of stalling the queue, DTMF codes, a refused
// first offer that ends the call.
#include "../Common/ServiceFixture.h"
#include "../MediaTestSupport/FakeEngines.h"
#include "../MediaTestSupport/ScopedMediaHalf.h"
#include "ASIO/EventLoop.h"
#include "MediaSet.h"
#include "Log/Log.h"
#include "TestSupport/LogCapture.h"
#include "VoIPChannel.h"
#include "VoIPSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using voiptest::pumpUntil;
using voiptest::RecordingClient;

// Drives a VoIPChannel through a subclass that keeps offers, answers and messages in vectors
// instead of sending them. The fixture builds the channel from a start notice, starts it and makes
// it ready, which puts the first offer on record. The tests then play the far side by calling
// onAnswer, onRTMessage, onNoticeTimeout or onOfferRefused themselves. What the channel sends
// shows in the record as soon as such a call returns, while results for the client arrive through
// the service loop and are awaited with pumpUntil.
class TestChannel : public qv::VoIPChannel {
public:
    using VoIPChannel::VoIPChannel;
    void sendOffer(const std::string& sdp) override { offers.push_back(sdp); }
    void sendAnswer(const std::string& sdp) override { answers.push_back(sdp); }
    void sendMessage(const std::string& text) override
    {
        // Thrown before the push, so a refused text never appears in sent: of "THROW 1" and "NEXT
        // 2" only the second is recorded.
        if (text.rfind("THROW", 0) == 0) throw std::runtime_error("transport refused");
        sent.push_back(text);
    }
    void sendChatMessage(const std::string&, const std::string&, const std::string&, const std::string&) override {}
    // Only counts, so a test can tell that the channel asked for its close, and that it asked
    // once.
    void close() override { ++closes; }
    // No timer runs. The generation is kept so that a test can fire the time-out by hand, with the
    // current value or with an older one.
    void armNoticeTimer(uint32_t, uint64_t generation) override { lastGeneration = generation; }
    void makeReady() { setReady(true); }

    std::vector<std::string> offers, answers, sent;
    int closes = 0;
    uint64_t lastGeneration = 0;
};

class VoIPChannelQueue : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the client is made, because the client's session takes one of the fake
        // dispatchers that the service brings.
        voiptest::serviceLoop();
        client = std::make_unique<RecordingClient>();
        qv::Notice start(qv::Notice::Start, client->session());
        start.setIntAttr("secure_media", 1);
        start.setIntAttr("set_media", 1);
        // Media type 1 is audio, given both as the key and in the state; the last field is the
        // codec asked for, 9, which the answer in connect() takes up.
        start.mediaStates()[1] = qv::MediaState{1, 0, 9};
        channel = std::make_unique<TestChannel>(start);
        channel->start(start);
        // Readiness lets the start's offer out; connect() counts on finding exactly that one.
        channel->makeReady();
    }
    // The first offer answered: the call is connected.
    void connect()
    {
        // A failed ASSERT leaves only this helper, and the test that called it runs on.
        ASSERT_EQ(channel->offers.size(), 1u);
        // The answer is read against the channel's current parameters and then handed over as if
        // the far side had sent it. Its connectionId line is where session id 77 comes from.
        auto answer = voiptest::installFakeMedia()->parseSDP(
            "c=IN IP4 127.0.0.1\ni=connectionId:77\nm=audio 4000 RTP/SAVP 9 101\n"
            "a=crypto:3 AES_CM_128_HMAC_SHA1_32 inline:QkJCQkJCQkJCQkJCQkJCQkJCQkJCQkJCQkJCQkJC\n",
            channel->currentParams());
        ASSERT_TRUE(channel->onAnswer(answer.value()).ok());
    }
    // The text may hold several lines; the channel splits them into notices that are sent and
    // answered one at a time.
    qv::Notice rt(const std::string& text)
    {
        qv::Notice n(qv::Notice::Message, client->session());
        n.setAttr("msg", text);
        return n;
    }

    std::unique_ptr<RecordingClient> client;
    // Declared after the client and so destroyed before it, since the channel's notices were made
    // with the client's session.
    std::unique_ptr<TestChannel> channel;
};

TEST_F(VoIPChannelQueue, FirstAnswerConnectsWithTheConnectionId)
{
    connect();
    EXPECT_EQ(channel->callState(), 4);
    EXPECT_EQ(channel->sessionId(), 77u);
    EXPECT_FALSE(channel->busy());
    // The channel's own state is already settled here, but the client hears of it through the
    // loop, so its side has to be awaited.
    ASSERT_TRUE(pumpUntil([&] { return client->reached(4) && !client->mediaStates.empty(); }));
    EXPECT_EQ(client->getSessionId(), 77u);
    EXPECT_EQ(client->mediaStates[0], std::make_pair(1, 4));
}

TEST_F(VoIPChannelQueue, LinesQueueOneByOneAndResponsesFinishThem)
{
    connect();
    channel->doNotify(rt("A 1\nB\nC 2 x"));
    EXPECT_EQ(channel->queued(), 2u); // "B" has no request id
    // Nothing was in progress, so "A 1" left at once; "C 2 x" waits for the response to 1.
    ASSERT_EQ(channel->sent.size(), 1u);
    EXPECT_EQ(channel->sent[0], "A 1");
    channel->onRTMessage("RESPONSE 9 0\n"); // another id: passed on, the notice stays
    EXPECT_EQ(channel->queued(), 2u);
    // Two lines in one text: the response to 1 finishes "A 1" and releases "C 2 x", and both lines
    // still reach the client.
    channel->onRTMessage("RESPONSE 1 0\nNOTIFY-DROP 5\n");
    ASSERT_EQ(channel->sent.size(), 2u);
    EXPECT_EQ(channel->sent[1], "C 2 x");
    ASSERT_TRUE(pumpUntil([&] { return client->rt.find("NOTIFY-DROP 5\n") != std::string::npos; }));
    EXPECT_NE(client->rt.find("RESPONSE 1 0\n"), std::string::npos);
}

TEST_F(VoIPChannelQueue, ResponseSixResendsBoundedThenFails)
{
    connect();
    channel->doNotify(rt("MUTE-SELF 4 True 77"));
    // Each code 6 sends the same line again without taking it off the queue, so the record grows
    // to the first send plus maxResends.
    for (uint32_t i = 0; i < channel->maxResends; ++i) channel->onRTMessage("RESPONSE 4 6");
    EXPECT_EQ(channel->sent.size(), 1u + channel->maxResends);
    EXPECT_EQ(channel->queued(), 1u);
    // One past the bound: the notice leaves the queue and the client gets message result 10.
    channel->onRTMessage("RESPONSE 4 6");
    EXPECT_EQ(channel->queued(), 0u);
    ASSERT_TRUE(pumpUntil([&] { return !client->messageResults.empty(); }));
    EXPECT_EQ(client->messageResults[0], 10);
}

TEST_F(VoIPChannelQueue, ALineWithoutResponseTimesOutAndTheNextGoes)
{
    connect();
    channel->doNotify(rt("PING-SELF 1\nNEXT 2"));
    ASSERT_EQ(channel->sent.size(), 1u);
    channel->onNoticeTimeout(channel->lastGeneration - 1); // a stale timer does nothing
    EXPECT_EQ(channel->sent.size(), 1u);
    // The current generation fails "PING-SELF 1" with 10 and sends the next line in the same call.
    channel->onNoticeTimeout(channel->lastGeneration);
    ASSERT_EQ(channel->sent.size(), 2u);
    EXPECT_EQ(channel->sent[1], "NEXT 2");
    ASSERT_TRUE(pumpUntil([&] { return !client->messageResults.empty(); }));
    EXPECT_EQ(client->messageResults[0], 10);
}

TEST_F(VoIPChannelQueue, ANoticeThatCannotBeSentFailsAndTheNextGoes)
{
    connect();
    // The exception does not come out of doNotify: the first line fails with 10 and the second
    // goes out before the call returns.
    channel->doNotify(rt("THROW 1\nNEXT 2"));
    ASSERT_EQ(channel->sent.size(), 1u);
    EXPECT_EQ(channel->sent[0], "NEXT 2");
    ASSERT_TRUE(pumpUntil([&] { return !client->messageResults.empty(); }));
    EXPECT_EQ(client->messageResults[0], 10);
}

// A start whose notice the media set refuses (an attribute that does not read) fails with the
// refusal's text and the start's code; nothing is offered.
TEST_F(VoIPChannelQueue, AStartTheMediaSetRefusesFailsWithTheRefusalsText)
{
    struct Refusing : voiptest::FakeMediaFactory {
        SetResult createOffer(const qv::MediaSet&, const qv::Notice&) override
        {
            return Utils::Failure(qv::Error::BadInteger, "bad integer value [x]");
        }
    };
    TestSupport::LogCapture log;
    // In place while the channel is made. The refusal still comes from the later start(), so the
    // channel keeps the media set it got at construction.
    qv::MediaSetFactory::install(std::make_shared<Refusing>());
    RecordingClient other;
    qv::Notice start(qv::Notice::Start, other.session());
    start.setIntAttr("secure_media", 1);
    TestChannel refused(start);
    // Put back before the checks, so that one that fails cannot leave the refusing factory to
    // later tests.
    qv::MediaSetFactory::install(voiptest::installFakeMedia());
    refused.start(start);
    refused.makeReady();
    EXPECT_TRUE(refused.offers.empty());
    EXPECT_EQ(refused.queued(), 0u);
    EXPECT_EQ(log.count(Log::FLT, "notice with type=1 failed: bad integer value [x]"), 1u);
    ASSERT_TRUE(pumpUntil([&] { return !other.startResults.empty(); }));
    EXPECT_EQ(other.startResults[0], 5);
}

TEST_F(VoIPChannelQueue, PingQueuesPongAndIsNotReported)
{
    connect();
    channel->onRTMessage("PING\n");
    ASSERT_EQ(channel->sent.size(), 1u);
    // The reply carries a request id of the channel's own, 1, and holds the queue until its
    // response comes.
    EXPECT_EQ(channel->sent[0], "PONG 1");
    channel->onRTMessage("RESPONSE 1 0\n");
    EXPECT_EQ(channel->queued(), 0u);
}

TEST_F(VoIPChannelQueue, DtmfResultCodes)
{
    TestSupport::LogCapture log;
    channel->sendDTMF("12"); // no audio committed before the answer
    connect();
    // One character that is no DTMF key refuses the whole string; the dispatcher gets none of it.
    channel->sendDTMF("12a");
    channel->sendDTMF("0123456789*#");
    channel->hangUp();
    channel->sendDTMF("1"); // not connected any more
    ASSERT_TRUE(pumpUntil([&] { return client->dtmfResults.size() == 4; }));
    // In the order of the calls: 9 before the answer, 8 for the letter, 1 for the twelve valid
    // keys, 4 after the hang-up.
    EXPECT_EQ(client->dtmfResults, (std::vector<int32_t>{9, 8, 1, 4}));
    EXPECT_EQ(voiptest::lastDispatcher()->dtmf, "0123456789*#");
    // The digits are logged by their length only, quoted as the digits were.
    EXPECT_EQ(log.count(Log::EVT, "Sending DTMF '<12 bytes>' to channel ["), 1u);
    EXPECT_EQ(log.count(Log::EVT, "0123456789"), 0u);
}

TEST_F(VoIPChannelQueue, RefusedAfterHangUp)
{
    connect();
    channel->hangUp();
    EXPECT_EQ(channel->closes, 1);
    channel->doNotify(rt("A 1"));
    EXPECT_TRUE(channel->sent.empty());
    ASSERT_TRUE(pumpUntil([&] { return !client->messageResults.empty(); }));
    EXPECT_EQ(client->messageResults[0], 4);
}

TEST_F(VoIPChannelQueue, ARefusedFirstOfferFailsTheStartAndEndsTheCall)
{
    ASSERT_EQ(channel->offers.size(), 1u);
    channel->doNotify(rt("A 1")); // waits behind the start
    EXPECT_EQ(channel->queued(), 2u);
    // The start fails with 5 and the message waiting behind it with 4, the code a message gets
    // after a hang-up.
    channel->onOfferRefused();
    EXPECT_EQ(channel->queued(), 0u);
    EXPECT_FALSE(channel->busy());
    EXPECT_TRUE(channel->sent.empty());
    EXPECT_EQ(channel->closes, 1);
    EXPECT_EQ(channel->callState(), 6);
    ASSERT_TRUE(pumpUntil([&] {
        return !client->startResults.empty() && !client->messageResults.empty() && client->reached(6);
    }));
    EXPECT_EQ(client->startResults, std::vector<int32_t>{5});
    EXPECT_EQ(client->messageResults, std::vector<int32_t>{4});
}

TEST_F(VoIPChannelQueue, ARefusedLaterOfferFailsItsNoticeAndTheCallGoesOn)
{
    connect();
    qv::Notice update(qv::Notice::Update, client->session());
    update.setIntAttr("set_media", 1);
    update.mediaStates()[1] = qv::MediaState{1, 0, 9};
    // Type 4 is new against the committed media, which is what makes a second offer necessary;
    // audio alone, unchanged, would send none.
    update.mediaStates()[4] = qv::MediaState{4, 0, -1};
    channel->doNotify(update);
    ASSERT_EQ(channel->offers.size(), 2u);
    channel->doNotify(rt("A 1"));
    // Once connected, a refusal costs only the notice in progress: the call stays in state 4 and
    // the queue moves on.
    channel->onOfferRefused();
    EXPECT_EQ(channel->closes, 0);
    EXPECT_EQ(channel->callState(), 4);
    ASSERT_EQ(channel->sent.size(), 1u) << "the next notice goes";
    EXPECT_EQ(channel->sent[0], "A 1");
}

TEST_F(VoIPChannelQueue, UnchangedMediaSendsNoOffer)
{
    connect();
    qv::Notice same(qv::Notice::Update, client->session());
    same.setIntAttr("set_media", 1);
    same.mediaStates()[1] = qv::MediaState{1, 0, 9};
    channel->doNotify(same);
    EXPECT_EQ(channel->offers.size(), 1u);
    EXPECT_EQ(channel->queued(), 0u);
}

// With the product's parameter sets: the codec the first answer names becomes the committed set's
// only codec, so a later offer that does not add audio again offers that codec alone.
TEST(VoIPChannelMedia, TheAnsweredCodecIsTheOnlyOneOfLaterOffers)
{
    ASIO::EventLoop& loop = voiptest::serviceLoop();
    // Made before the client and the channel, so both are destroyed while the engines and the
    // media half still stand.
    MediaTest::ScopedFakeEngines engines;
    MediaTest::ScopedMediaHalf media(loop);
    RecordingClient client;
    qv::Notice start(qv::Notice::Start, client.session());
    // Without secure media the offer's profile is RTP/AVP, and the answer below needs no crypto
    // line.
    start.setIntAttr("secure_media", 0);
    start.setIntAttr("set_media", 1);
    start.setIntAttr("audio_codec", 5); // PCMU of the fake codec list
    start.mediaStates()[1] = qv::MediaState{1, 0, 5};
    TestChannel channel(start);
    channel.start(start);
    channel.makeReady();
    ASSERT_EQ(channel.offers.size(), 1u);
    // The first offer: the asked codec first, then the rest of the default order.
    EXPECT_NE(channel.offers[0].find("m=audio 65535 RTP/AVP 0 1"), std::string::npos) << channel.offers[0];
    // Payload 104 marks a codec other than the asked one; its absence from the second offer shows
    // that the list has shrunk.
    EXPECT_NE(channel.offers[0].find("rtpmap:104"), std::string::npos) << channel.offers[0];
    auto answer = qv::MediaSetFactory::current()->parseSDP(
        "c=IN IP4 127.0.0.1\ni=connectionId:77\nm=audio 4000 RTP/AVP 0 101\na=rtpmap:0 PCMU/8000\n",
        channel.currentParams());
    ASSERT_TRUE(answer.ok());
    ASSERT_TRUE(channel.onAnswer(answer.value()).ok());
    qv::Notice share(qv::Notice::Update, client.session());
    share.setIntAttr("set_media", 1);
    // Adds media type 2 and leaves audio out, so the audio line of the new offer comes from the
    // committed set.
    share.mediaStates()[2] = qv::MediaState{2, 0, -1};
    channel.doNotify(share);
    ASSERT_EQ(channel.offers.size(), 2u);
    EXPECT_NE(channel.offers[1].find("m=audio 65535 RTP/AVP 0 101\n"), std::string::npos) << channel.offers[1];
    EXPECT_EQ(channel.offers[1].find("rtpmap:104"), std::string::npos) << channel.offers[1];
}

} // namespace

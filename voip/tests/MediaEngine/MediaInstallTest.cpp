// The media half under the signalling: the dispatchers the registry makes and the channels'
// parameter sets, and an answered offer handing its engine, keyed, to the session's dispatcher.
#include "../MediaTestSupport/FakeEngines.h"
#include "../MediaTestSupport/LoopThread.h"
#include "MediaDispatcher.h"
#include "MediaInstall.h"
#include "MediaParams.h"
#include "Notice.h"
#include "VoIPSession.h"

#include <gtest/gtest.h>

namespace {

TEST(MediaInstallTest, SessionsGetDispatchersAndAnsweredOffersReachThem)
{
    MediaTest::ScopedFakeEngines engines;
    MediaTest::LoopThread loop;
    // The process-wide registry and factory stay the other tests'; the halves are tested as made.
    auto session = std::make_shared<qv::VoIPSession>();
    session->setAttr("SESSION_ID", 4242);
    auto dispatcher = std::dynamic_pointer_cast<qv::MediaDispatcher>(qv::mediaDispatcherFactory(loop.loop)(session));
    ASSERT_NE(dispatcher, nullptr);
    auto factory =
        std::make_shared<qv::MediaParamsFactory>(loop.loop, [dispatcher](const std::shared_ptr<qv::VoIPSession>&) {
            return dispatcher;
        });
    std::shared_ptr<qv::MediaSet> local = factory->createLocal(session, true);
    EXPECT_EQ(local->mediaMask(), 2u);
    qv::Notice notice(qv::Notice::Start, session);
    notice.setAttr("set_media", "1");
    notice.setAttr("audio_codec", "5");
    notice.mediaStates()[1] = qv::MediaState{1, 0, 5};
    auto offer = factory->createOffer(*local, notice).value();
    EXPECT_NE(offer->writeSDP()->find("RTP/SAVP"), std::string::npos);
    auto answer =
        factory->parseSDP("c=IN IP4 127.0.0.1\nm=audio 4000 RTP/SAVP 0\na=rtpmap:0 PCMU/8000\n"
                          "a=crypto:2 AES_CM_128_HMAC_SHA1_80 inline:QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNk\n",
                          *offer)
            .value();
    ASSERT_TRUE(factory->apply(local, *offer, *answer).ok());
    loop.run([] {});
    ASSERT_EQ(engines.factory->voices.size(), 1u);
    EXPECT_EQ(dispatcher->getEngine(1), engines.factory->voices[0]);
    dispatcher->setupVoice(answer->endpoint(1).value(), answer->firstCodec());
    loop.run([] {});
    ASSERT_EQ(engines.factory->voices[0]->settings.size(), 1u);
    EXPECT_EQ(engines.factory->voices[0]->settings[0].sessionId, 4242u);

    offer.reset();
    local.reset();
    dispatcher->stop();
    loop.run([] {});
}

} // namespace

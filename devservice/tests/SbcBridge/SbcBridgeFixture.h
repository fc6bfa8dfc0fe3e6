#pragma once
// The SBC stand-in with devservice's web API and a conference bridge, its answers placing calls in
// the bridge, for tests of calls through both.
#include "../../../voip/tests/MediaTestSupport/FakeEngines.h"
#include "../../testsupport/TestSupport/DevWebApi.h"
#include "../SbcIntegration/SbcDial.h"
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Sbc/Server.h"
#include "MTE/DualRTPTransport.h"
#include "MTE/RTPHeader.h"
#include "SBCInfo.h"
#include "TestSupport/Pump.h"
#include "TestSupport/TempDir.h"
#include "VoIPSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class SbcBridge : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestSupport::startQuietWebApi(server, webApi, dir.path));
        DevService::Sbc::Settings settings;
        settings.bridge = &bridge;
        sbc = std::make_unique<DevService::Sbc::Server>(*server, settings);
    }

    static uint32_t sidOf(voiptest::RecordingClient& c)
    {
        auto info = c.session()->sbcInfo();
        Utils::MutexLock g(info->lock);
        return info->sid;
    }

    using Client = std::unique_ptr<voiptest::RecordingClient>;
    // Ann and then Bob dial room with PCMU (index 5 of the engine's codec list); both in the call,
    // else the pair is empty.
    std::pair<Client, Client> dialBoth(const std::string& room)
    {
        auto a = sbctest::dial(*webApi, *sbc, room, "Ann", 5);
        auto b = sbctest::dial(*webApi, *sbc, room, "Bob", 5);
        if (!voiptest::pumpUntil([&] { return a->reached(4) && b->reached(4); })) return {};
        return {std::move(a), std::move(b)};
    }
    // Both hang up; once their calls ended the SBC goes after the work it left on the loop.
    void endBoth(Client& a, Client& b)
    {
        for (auto* c : {a.get(), b.get()}) c->terminateCall(-1);
        ASSERT_TRUE(voiptest::pumpUntil([&] { return a->reached(7) && b->reached(7); }));
        a.reset();
        b.reset();
        TestSupport::drain(voiptest::serviceLoop().ioContext());
        sbc.reset();
    }

    // The fake voice channel of client c once its transport to the bridge is up (null when it
    // does not come in time).
    static std::shared_ptr<MediaTest::FakeVoiceChannel> voiceOf(MediaTest::ScopedFakeEngines& engines,
                                                                voiptest::RecordingClient& c)
    {
        std::shared_ptr<MediaTest::FakeVoiceChannel> found;
        voiptest::pumpUntil([&] {
            for (auto& v : engines.factory->voices)
                if (v->transport() && v->lastSessionId() == c.getSessionId() && v->transport()->bridge().state() == 201)
                    found = v;
            return found != nullptr;
        });
        return found;
    }

    // A client's voice through its channel's transport: one mu-law packet per call, sequence
    // numbers counting up from seq.
    struct Voice {
        std::shared_ptr<MediaTest::FakeVoiceChannel> channel;
        uint16_t seq = 1;
        uint32_t sent = 0;
        void operator()()
        {
            std::vector<uint8_t> packet(12 + 160, 0x80);
            qv::MTE::RTPHeader h;
            h.payloadType = 0;
            h.sequenceNumber = seq;
            h.timestamp = uint32_t(seq) * 160u;
            h.ssrc = 0xA11CE;
            ++seq;
            ++sent;
            EXPECT_TRUE(h.serialize(packet.data(), 12));
            channel->transport()->adapter().SendRtp(packet.data(), packet.size(), {});
        }
    };

    TestSupport::TempDir dir{"tk-sbc-bridge"};
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> webApi;
    DevService::Media::ConferenceBridge bridge;
    std::unique_ptr<DevService::Sbc::Server> sbc;
};

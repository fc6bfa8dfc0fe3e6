#pragma once
// Call clients with the voice engine: what a client's fake device plays out, judged by tone share
// over its last 100 ms, the voice channel of a client's media dispatcher, and the product's media
// half with the voice engine's factory for a test's life.
#include "../Common/ServiceFixture.h"
#include "../MediaTestSupport/ScopedMediaHalf.h"
#include "VoE/VoiceEngineFactory.h"
#include "MediaDispatcher.h"
#include "OLCManager.h"
#include "VoE/Channel.h"
#include "VoEFixture.h"

#include <functional>
#include <memory>
#include <vector>

namespace VoETest {

struct Ear {
    RefObj::Ptr<Fake> adm;
    std::vector<int16_t> recent;
    double share(double hz)
    {
        auto all = adm->takePlayed(adm->playedAvailable());
        recent.insert(recent.end(), all.begin(), all.end());
        if (recent.size() > 4800) recent.erase(recent.begin(), recent.end() - 4800);
        return recent.size() == 4800 ? MediaTest::toneShare(recent, Fake::kRate, hz) : -1;
    }
    bool hears(double hz) { return share(hz) > 0.3; }
    bool silentAt(double hz)
    {
        const double s = share(hz);
        return s >= 0 && s < 0.05;
    }
};

inline std::shared_ptr<qv::VoE::Channel> voiceOf(voiptest::RecordingClient& c)
{
    auto d = std::dynamic_pointer_cast<qv::MediaDispatcher>(qv::OLCManager::instance().getMediaDispatcher(c.session()));
    return d ? std::dynamic_pointer_cast<qv::VoE::Channel>(d->getEngine(1)) : nullptr;
}

// Up: the media half on the service loop, engine's factory installed, g722 its G.722 index. Down:
// every client's call ended, the engine destroyed with no voice thread left, the factories back.
struct VoiceHalf {
    // start makes the engine (the fixture's start()).
    void up(const std::function<std::shared_ptr<qv::VoE::Engine>()>& start)
    {
        media = std::make_unique<MediaTest::ScopedMediaHalf>(voiptest::serviceLoop());
        ASSERT_EQ(voiceThreads(), 0u);
        engine = start();
        previous = qv::MediaEngineFactory::current();
        qv::MediaEngineFactory::install(std::make_shared<qv::VoE::VoiceEngineFactory>());
        auto codecs = engine->getCodecs();
        for (size_t i = 0; i < codecs.size(); ++i)
            if (codecs[i].payloadType == 9) g722 = static_cast<int32_t>(i);
        ASSERT_GE(g722, 0);
    }
    void down(std::vector<std::unique_ptr<voiptest::RecordingClient>>& clients)
    {
        for (auto& c : clients) c->terminateCall(-1);
        EXPECT_TRUE(voiptest::pumpUntil([&] {
            for (auto& c : clients)
                if (!c->reached(7)) return false;
            return true;
        }));
        clients.clear();
        TestSupport::drain(voiptest::serviceLoop().ioContext());
        qv::MediaEngineFactory::install(previous);
        qv::VoE::Engine::destroyInstance();
        engine.reset();
        EXPECT_TRUE(voiptest::pumpUntil([&] { return voiceThreads() == 0; })) << voiceThreads();
        media.reset();
    }

    std::unique_ptr<MediaTest::ScopedMediaHalf> media;
    std::shared_ptr<qv::VoE::Engine> engine;
    std::shared_ptr<qv::MediaEngineFactory> previous;
    int32_t g722 = -1;
};

} // namespace VoETest

#pragma once
// Test doubles of the media half: a codec list like the voice engine's and a fake voice channel
// (local port -1, records what the dispatcher asks of it), installed as the engine factory. With
// carryMedia the channel also opens its transport towards the remote of each setup, as the voice
// engine's channel does, and keeps the RTP it receives.
#include "MediaEngineFactory.h"
#include "VoiceControl.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace MediaTest {

class FakeVoiceChannel : public qv::MediaEngine, public qv::VoiceControl {
public:
    explicit FakeVoiceChannel(ASIO::EventLoop& loop, bool carryMedia = false)
        : qv::MediaEngine(1, loop), carryMedia(carryMedia)
    {}
    int32_t localPort() const override { return -1; }
    qv::MediaEncryption::Ptr encryption() const { return m_encryption; }
    void setup(const Settings& s) override
    {
        {
            std::lock_guard<std::mutex> g(lock);
            settings.push_back(s);
        }
        if (carryMedia) setDestination(s.remote);
    }
    void onRTPPacket(const uint8_t* data, uint32_t size) override
    {
        {
            std::lock_guard<std::mutex> g(lock);
            received.emplace_back(data, data + size);
        }
        qv::MediaEngine::onRTPPacket(data, size);
    }
    uint32_t lastSessionId()
    {
        std::lock_guard<std::mutex> g(lock);
        return settings.empty() ? 0 : settings.back().sessionId;
    }
    void sendDTMF(int32_t event, bool lastDigit) override
    {
        std::lock_guard<std::mutex> g(lock);
        events.push_back(event);
        lastDigits.push_back(lastDigit);
    }
    void setServerMute(bool on) override { serverMute = on; }
    void onSessionsChanged() override { ++sessionChanges; }
    void setAloneReport(std::function<void(bool)> report) override
    {
        std::lock_guard<std::mutex> g(lock);
        aloneReport = std::move(report);
    }
    // The channel's alone report as the voice thread makes it.
    void reportAlone(bool leftAlone)
    {
        std::function<void(bool)> report;
        {
            std::lock_guard<std::mutex> g(lock);
            report = aloneReport;
        }
        if (report) report(leftAlone);
    }
    uint16_t noiseState() override { return noise; }
    int32_t inputLevel() const override
    {
        ++levelReads;
        return input;
    }
    int32_t outputLevel() const override
    {
        ++levelReads;
        return output;
    }
    bool volumes(uint32_t& mic, uint32_t& spk) override
    {
        mic = microphone;
        spk = speaker;
        return true;
    }
    void stop() override
    {
        ++stops;
        qv::MediaEngine::stop();
    }

    const bool carryMedia;
    std::mutex lock;
    std::vector<Settings> settings;
    std::vector<std::vector<uint8_t>> received; // RTP in the clear
    std::vector<int32_t> events;
    std::vector<bool> lastDigits; // the last-digit flag of each event
    std::function<void(bool)> aloneReport;
    bool serverMute = false;
    int sessionChanges = 0;
    uint16_t noise = 0;
    std::atomic<int32_t> input{0}, output{0};
    uint32_t microphone = 0, speaker = 0;
    std::atomic<int> stops{0};
    mutable std::atomic<int> levelReads{0};
};

class FakeEngineFactory : public qv::MediaEngineFactory {
public:
    std::vector<qv::MediaCodec> codecs() const override
    {
        return {{104, 32000, "ISAC", 1}, {103, 16000, "ISAC", 1}, {120, 48000, "opus", 2},
                {9, 16000, "G722", 1},   {8, 8000, "PCMA", 1},    {0, 8000, "PCMU", 1}};
    }
    qv::MediaEngine::Ptr createVoiceChannel(ASIO::EventLoop& loop) override
    {
        auto voice = std::make_shared<FakeVoiceChannel>(loop, carryMedia);
        voices.push_back(voice);
        return voice;
    }
    bool carryMedia = false;
    std::vector<std::shared_ptr<FakeVoiceChannel>> voices;
};

// Installs a fresh fake factory for the test's life, and the one installed before after.
struct ScopedFakeEngines {
    ScopedFakeEngines() : previous(qv::MediaEngineFactory::current()), factory(std::make_shared<FakeEngineFactory>())
    {
        qv::MediaEngineFactory::install(factory);
    }
    ~ScopedFakeEngines() { qv::MediaEngineFactory::install(previous); }
    std::shared_ptr<qv::MediaEngineFactory> previous;
    std::shared_ptr<FakeEngineFactory> factory;
};

} // namespace MediaTest

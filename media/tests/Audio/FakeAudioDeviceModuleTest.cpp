#include "Media/Audio/Devices/FakeAudioDeviceModule.h"

#include "Media/Audio/Devices/AudioDeviceModuleFactory.h"

#include <gtest/gtest.h>

#include <stdlib.h>

namespace {

using namespace Media::Audio::Devices;

class CountingObserver final : public DeviceChangeObserver {
public:
    void onDevicesChanged() override { ++changes; }
    int changes = 0;
};

TEST(FakeAudioDeviceModuleTest, ListsSelectsAndFollowsScriptedChanges)
{
    FakeAudioDeviceModule::Options options;
    options.clock = FakeAudioDeviceModule::Clock::Manual;
    options.playout = {{"Speaker A", "a"}, {"Speaker B", "b"}};
    auto adm = makeRef<FakeAudioDeviceModule>(options);
    ASSERT_EQ(adm->init(), 0);
    CountingObserver observer;
    adm->setDeviceChangeObserver(&observer);
    ASSERT_EQ(adm->playoutDevices(), 2);
    std::string name, guid;
    ASSERT_EQ(adm->playoutDeviceName(AudioDeviceModule::kDefaultDevice, name, guid), 0);
    EXPECT_EQ(guid, "a");
    ASSERT_EQ(adm->playoutDeviceName(1, name, guid), 0);
    EXPECT_EQ(name, "Speaker B");
    EXPECT_EQ(adm->playoutDeviceName(2, name, guid), -1);
    EXPECT_EQ(adm->setPlayoutDevice(2), -1);
    ASSERT_EQ(adm->setPlayoutDevice(1), 0);
    EXPECT_FALSE(adm->speakerIsInitialized());
    ASSERT_EQ(adm->initSpeaker(), 0);

    adm->setPlayoutDeviceList({{"Headset", "h"}});
    EXPECT_EQ(observer.changes, 1);
    // The lists change only when the owner re-reads them.
    EXPECT_EQ(adm->playoutDevices(), 2);
    ASSERT_EQ(adm->refreshDevices(), 0);
    EXPECT_EQ(adm->playoutDevices(), 1);
    EXPECT_EQ(adm->recordingDevices(), 1);
    ASSERT_EQ(adm->recordingDeviceName(0, name, guid), 0);
    EXPECT_EQ(guid, "fake-microphone");
}

TEST(FakeAudioDeviceModuleTest, VolumesRoundTripWithinTheirRange)
{
    auto adm = makeRef<FakeAudioDeviceModule>(FakeAudioDeviceModule::Options{});
    uint32_t v = 0;
    ASSERT_EQ(adm->maxSpeakerVolume(v), 0);
    EXPECT_EQ(v, 255u);
    for (uint32_t set : {0u, 128u, 255u}) {
        ASSERT_EQ(adm->setSpeakerVolume(set), 0);
        ASSERT_EQ(adm->speakerVolume(v), 0);
        EXPECT_EQ(v, set);
        ASSERT_EQ(adm->setMicrophoneVolume(set), 0);
        ASSERT_EQ(adm->microphoneVolume(v), 0);
        EXPECT_EQ(v, set);
    }
    EXPECT_EQ(adm->setSpeakerVolume(256), -1);
    EXPECT_EQ(adm->setMicrophoneVolume(256), -1);
}

TEST(FakeAudioDeviceModuleTest, PlayoutNeedsAnInitialisedDeviceAndFillsTheRing)
{
    FakeAudioDeviceModule::Options options;
    options.clock = FakeAudioDeviceModule::Clock::Manual;
    options.ringSamples = 960;
    auto adm = makeRef<FakeAudioDeviceModule>(options);
    EXPECT_EQ(adm->startPlayout(), -1);
    ASSERT_EQ(adm->initPlayout(), 0);
    ASSERT_EQ(adm->startPlayout(), 0);
    adm->runPlayout(5);
    // Bounded: only the last two blocks are kept.
    EXPECT_EQ(adm->playedAvailable(), 960u);
    EXPECT_EQ(adm->takePlayed(2000).size(), 960u);
    EXPECT_EQ(adm->playedAvailable(), 0u);
}

TEST(FakeAudioDeviceModuleTest, TheSettingSelectsTheFakeModule)
{
    ::setenv("TK_FAKE_AUDIO", "1", 1);
    auto adm = AudioDeviceModuleFactory::create();
    ::unsetenv("TK_FAKE_AUDIO");
    ASSERT_TRUE(adm);
    EXPECT_NE(dynamic_cast<FakeAudioDeviceModule*>(adm.get()), nullptr);
}

} // namespace

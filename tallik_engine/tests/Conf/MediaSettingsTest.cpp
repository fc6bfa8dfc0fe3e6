// The media settings: device lists with "Default" first, the effective device, selections,
// volumes, snapshots to the bridges' UI queues on every change (hot-plug included), the
// activity with its deactivation, and the audio preview's levels.
#include "ConfFixture.h"
#include "TKE/AudioPreview.h"
#include "TKE/Conf/MediaSettings.h"
#include "TKE/UITask/MSSyncState.h"

#include <gtest/gtest.h>

using namespace ConfTest;

namespace {

class CountingBridge : public MSBridge {
public:
    explicit CountingBridge(TKE::UIQueue* q, bool passive = false) : MSBridge(q, passive) {}
    void onStateChanged() override { ++changes; }
    int changes = 0;
};

class MediaSettingsTest : public ::testing::Test, protected CallEnvFixture {
protected:
    MediaSettingsTest()
    {
        voice.mics = {{"mic-1", "Built-in"}, {"mic-2", "Headset"}};
        voice.speakers = {{"spk-1", "Speakers"}};
    }
    void run()
    {
        do {
            engine.drain();
            window.queue->runAll();
        } while (!engine.tasks.empty());
    }
    TestSupport::LogCapture& log = logStart();
    MediaSettings settings;
    Window window;
};

} // namespace

TEST_F(MediaSettingsTest, ListsBeginWithDefaultAndHotPlugReachesTheBridge)
{
    RefObj::Ptr<CountingBridge> bridge = RefObj::Ptr<CountingBridge>::adopt(new CountingBridge(window.queue.get()));
    EXPECT_TRUE(bridge->state().noiseReduction); // before the first snapshot
    EXPECT_TRUE(bridge->state().audioIn.empty());
    settings.addBridge(bridge.get()); // activates: the lists are read
    run();
    EXPECT_TRUE(settings.active());
    ASSERT_EQ(bridge->state().audioIn.size(), 3u);
    EXPECT_EQ(bridge->state().audioIn[0], (DeviceEntry{"", "Default"}));
    EXPECT_EQ(bridge->state().audioOut.size(), 2u);
    EXPECT_TRUE(bridge->state().videoIn.empty()); // no "Default" for cameras, none without devices
    const int before = bridge->changes;

    settings.refreshDevices(); // the same lists: nothing posted
    run();
    EXPECT_EQ(bridge->changes, before);
    voice.mics.push_back({"mic-3", "USB"});
    settings.refreshDevices();
    run();
    EXPECT_EQ(bridge->changes, before + 1);
    EXPECT_EQ(bridge->state().audioIn.size(), 4u);
    EXPECT_GE(log.countContaining("Audio input devices list changed (current: [])"), 1u);

    voice.speakers.clear();
    settings.selectAudioOutDevice("spk-1", false);
    settings.refreshDevices();
    run();
    EXPECT_TRUE(bridge->state().audioOut.empty());
    EXPECT_EQ(bridge->state().audioOutId, ""); // cleared with the empty list
    EXPECT_EQ(settings.effectiveAudioOutDevice(), "");
}

TEST_F(MediaSettingsTest, EffectiveDeviceAndSelections)
{
    settings.refreshDevices();
    EXPECT_EQ(settings.effectiveAudioInDevice(), "mic-1"); // "Default": the first real device
    EXPECT_GE(log.countContaining("TKE:: audio device [] not found"), 1u);
    settings.selectAudioInDevice("mic-2", false);
    EXPECT_EQ(settings.effectiveAudioInDevice(), "mic-2");
    settings.selectAudioInDevice("gone", false);
    EXPECT_EQ(settings.effectiveAudioInDevice(), "mic-1");
    EXPECT_EQ(log.countContaining("TKE:: audio in device [gone] not found"), 1u);
    settings.selectAudioInDevice("gone", false);
    EXPECT_EQ(log.countContaining("TKE:: keep same audio in device [gone]"), 1u);
    EXPECT_TRUE(settings.choice().recordingDevice == "mic-1" && !settings.choice().recordingDefault);
}

TEST_F(MediaSettingsTest, VolumeGoesToTheEngineAndTheNextSystemReportIsAbsorbed)
{
    settings.setInDeviceVolume(40);
    EXPECT_EQ(voice.lines, (std::vector<std::string>{"mic volume 102"}));
    settings.onSystemVolume(35, true);
    EXPECT_EQ(settings.snapshot().inVolume, 40);
    settings.onSystemVolume(35, true);
    EXPECT_EQ(settings.snapshot().inVolume, 35);
}

TEST_F(MediaSettingsTest, DeactivatesTwoSecondsAfterTheLastNeedAndAbortsOnANewOne)
{
    RefObj::Ptr<CountingBridge> a = RefObj::Ptr<CountingBridge>::adopt(new CountingBridge(window.queue.get()));
    settings.addBridge(a.get());
    settings.removeBridge(a.get());
    ASSERT_EQ(delayed.size(), 1u);
    EXPECT_EQ(delayed[0].first, MediaSettings::kDeactivateMs);
    RefObj::Ptr<CountingBridge> b = RefObj::Ptr<CountingBridge>::adopt(new CountingBridge(window.queue.get()));
    settings.addBridge(b.get());
    EXPECT_EQ(log.countContaining("TKE::MediaSettings abort deactivate timer"), 1u);
    delayed[0].second(); // the aborted timer fires: nothing
    EXPECT_TRUE(settings.active());
    settings.removeBridge(b.get());
    ASSERT_EQ(delayed.size(), 2u);
    delayed[1].second();
    EXPECT_FALSE(settings.active());
    EXPECT_EQ(log.countContaining("TKE::MediaSettings deactivate media settings"), 1u);
    settings.removeBridge(b.get());
    EXPECT_EQ(log.countContaining("TKE::MediaSettings fail remove UI bridge"), 1u);
    run();
}

TEST_F(MediaSettingsTest, AudioPreviewLevelsAndSpeakerTest)
{
    settings.refreshDevices();
    TKE::AudioPreview::Ptr preview = TKE::AudioPreview::Ptr::adopt(new TKE::AudioPreview());
    preview->start();
    run();
    qv::AudioEngine::Agent* agent = voice.micListener();
    ASSERT_NE(agent, nullptr);
    std::vector<uint32_t> levels;
    for (int32_t l = 0; l <= 9; ++l) {
        agent->onRecordingCheckLevel("mic-1", l);
        levels.push_back(preview->micLevel());
    }
    EXPECT_EQ(levels, (std::vector<uint32_t>{0, 28, 56, 85, 113, 141, 170, 198, 226, 255}));
    preview->testOutDevice("");
    run();
    ASSERT_EQ(voice.speakerListener(), agent);
    agent->onPlayoutCheckLevel("spk-1", 9, false);
    EXPECT_EQ(preview->speakerLevel(), 255u);
    agent->onPlayoutCheckLevel("spk-1", 0, true);
    EXPECT_EQ(preview->speakerLevel(), 0u);
    preview->setInDevice("mic-2");
    preview->stop();
    run();
    EXPECT_EQ(voice.lines, (std::vector<std::string>{"mic check [mic-1]", "play [spk-1] welcome.wav", "mic check [mic-2]",
                                                     "mic check stop", "play stop"}));
}

namespace {
// Records the engine-thread steps its posted tasks reach.
class StepsPreview : public TKE::AudioPreview {
public:
    std::vector<std::string> steps;

protected:
    void createClient() override
    {
        steps.push_back("create");
        AudioPreview::createClient();
    }
    void destroyClient() override
    {
        steps.push_back("destroy");
        AudioPreview::destroyClient();
    }
};
} // namespace

TEST_F(MediaSettingsTest, AnAudioPreviewMadeAndEndedAtOnceCreatesThenDestroysItsClientOnTheEngineThread)
{
    settings.refreshDevices();
    RefObj::Ptr<StepsPreview> preview = RefObj::Ptr<StepsPreview>::adopt(new StepsPreview());
    TKE::AudioPreview& base = *preview;
    base.start();
    base.stop();
    EXPECT_TRUE(preview->steps.empty()) << "nothing before the engine thread runs";
    run();
    EXPECT_EQ(preview->steps, (std::vector<std::string>{"create", "destroy"}));
    EXPECT_EQ(voice.lines, (std::vector<std::string>{"mic check [mic-1]", "mic check stop"}));
    EXPECT_EQ(preview->refCount(), 1) << "the client's agent let go of the preview";
    EXPECT_EQ(log.countContaining("destroy with active client"), 0u);

    voipStarted = false; // no VoIP service: no client, and the commands reach none
    RefObj::Ptr<StepsPreview> idle = RefObj::Ptr<StepsPreview>::adopt(new StepsPreview());
    TKE::AudioPreview& other = *idle;
    other.start();
    other.setInDevice("mic-2");
    other.testOutDevice("");
    other.stop();
    run();
    EXPECT_EQ(idle->steps, std::vector<std::string>{"destroy"});
    EXPECT_EQ(voice.lines.size(), 2u);
    EXPECT_EQ(idle->micLevel(), 0u);
    EXPECT_EQ(idle->speakerLevel(), 0u);
}

TEST_F(MediaSettingsTest, ASnapshotTaskHoldsItsBridgeAndLeavesADeadOneAlone)
{
    using TKE::UITask::MSSyncState;
    RefObj::Ptr<CountingBridge> bridge =
        RefObj::Ptr<CountingBridge>::adopt(new CountingBridge(window.queue.get(), true));
    MSBridge::State s;
    s.audioIn = {{"", "Default"}, {"mic-2", "Headset"}};
    s.audioInId = "mic-2";
    s.noiseReduction = false;
    s.autoLevel = false;
    s.inVolume = 40;
    s.outVolume = 7;
    MSSyncState::post(MSSyncState::Ptr::adopt(new MSSyncState(bridge.get(), s)));
    EXPECT_EQ(bridge->refCount(), 2) << "the queued task holds the bridge";
    EXPECT_EQ(bridge->changes, 0) << "nothing before the window's queue runs";
    window.queue->runAll();
    EXPECT_EQ(bridge->changes, 1);
    EXPECT_EQ(bridge->state().audioIn, s.audioIn);
    EXPECT_EQ(bridge->state().audioInId, "mic-2");
    EXPECT_FALSE(bridge->state().noiseReduction);
    EXPECT_FALSE(bridge->state().autoLevel);
    EXPECT_EQ(bridge->state().inVolume, 40);
    EXPECT_EQ(bridge->state().outVolume, 7);
    EXPECT_EQ(bridge->refCount(), 1) << "the task let go of the bridge";

    MSBridge::State later;
    later.audioInId = "mic-1";
    MSSyncState::post(MSSyncState::Ptr::adopt(new MSSyncState(bridge.get(), later)));
    bridge->kill(); // destroyed while the snapshot is queued
    window.queue->runAll();
    EXPECT_EQ(bridge->changes, 1) << "a dead bridge takes no snapshot";
    EXPECT_EQ(bridge->state().audioInId, "mic-2");
    EXPECT_EQ(bridge->refCount(), 1);
}


TEST_F(MediaSettingsTest, ADeactivationTimerThatOutlivesItsSettingsDoesNothing)
{
    // Settings made again where the old ones stood, as a restart makes them, with a timer of
    // their own pending too: the old settings' timer must not reach them.
    alignas(MediaSettings) unsigned char place[sizeof(MediaSettings)];
    RefObj::Ptr<CountingBridge> a = RefObj::Ptr<CountingBridge>::adopt(new CountingBridge(window.queue.get()));
    auto* first = new (place) MediaSettings();
    first->addBridge(a.get());
    first->removeBridge(a.get());
    ASSERT_EQ(delayed.size(), 1u);
    first->~MediaSettings(); // destroyed with its timer still pending

    auto* second = new (place) MediaSettings();
    second->addBridge(a.get());
    second->removeBridge(a.get());
    ASSERT_EQ(delayed.size(), 2u);
    delayed[0].second(); // the destroyed settings' timer fires
    EXPECT_TRUE(second->active()) << "the old timer is stopped with its settings";
    EXPECT_EQ(log.countContaining("TKE::MediaSettings deactivate media settings"), 0u);
    delayed[1].second();
    EXPECT_FALSE(second->active());
    second->~MediaSettings();
    run();
}

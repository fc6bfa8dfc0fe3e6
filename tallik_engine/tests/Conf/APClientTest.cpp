// The audio preview's client: each device id is resolved by the media settings' rule and becomes
// the voice engine's current device with the default flag of an empty id; the checks report to the
// client's agent, which scales the levels to 0..255 into the preview and sets 0 at once when the
// test sound finished; a second speaker test stops the first before it starts, and only the newer
// channel reports.
#include "ConfFixture.h"
#include "TKE/Conf/APClient.h"
#include "TKE/AudioPreview.h"
#include "TKE/Conf/MediaSettings.h"

#include <gtest/gtest.h>

using namespace ConfTest;
using TKE::Conf::APClient;

namespace {

// Drives the client against the fixture's recording voice engine. A test fills the engine's device
// lists and refreshes the settings, then gives the client a device id and reads back the recorded
// selections, check lines and channels. The level tests play the engine's part: they take the
// listener from a channel, call it with raw levels and read the scaled result from the preview.
// The loop over cases shares one client and one log, so its records are cleared or counted from a
// baseline.
class APClientTest : public ::testing::Test, protected CallEnvFixture {
protected:
    // Both lists are in place before the single refresh, so the settings do not see new
    // microphones beside old speakers.
    void devices(std::vector<DeviceEntry> in, std::vector<DeviceEntry> out)
    {
        voice.mics = std::move(in);
        voice.speakers = std::move(out);
        settings.refreshDevices();
    }
    TestSupport::LogCapture& log = logStart();
    MediaSettings settings;
    TKE::AudioPreview::Ptr preview = TKE::AudioPreview::Ptr::adopt(new TKE::AudioPreview());
    // Declared last on purpose: it takes the preview's pointer when it is built, and it is
    // destroyed first, while the preview and the settings still exist.
    APClient client{preview.get()};
};

const std::vector<DeviceEntry> kTwo = {{"dev-1", "Built-in"}, {"dev-2", "Headset"}};

} // namespace

TEST_F(APClientTest, EachIdIsResolvedAndSelectedWithTheDefaultFlagOfAnEmptyId)
{
    struct Case {
        const char* name;
        std::vector<DeviceEntry> listed;
        bool input;
        std::string id;
        std::string resolved; // the device the voice engine is given
        bool followsDefault;
        size_t warnings;
    };
    // The flag follows the requested id, not the resolved one: "gone" and "" both resolve to dev-1
    // with one warning, but "" alone sets the default flag. With nothing listed the resolved id is
    // empty, yet the flag stays off because "dev-1" was asked for.
    const Case cases[] = {
        {"a listed microphone", kTwo, true, "dev-2", "dev-2", false, 0},
        {"a microphone the list does not hold: entry 1", kTwo, true, "gone", "dev-1", false, 1},
        {"Default: entry 1, following the system default", kTwo, true, "", "dev-1", true, 1},
        {"no microphone listed: the system default", {}, true, "dev-1", "", false, 0},
        {"a listed speaker", kTwo, false, "dev-2", "dev-2", false, 0},
        {"a speaker the list does not hold: entry 1", kTwo, false, "gone", "dev-1", false, 1},
        {"Default speaker", kTwo, false, "", "dev-1", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devices(c.listed, c.listed);
        // The client and the engine serve the whole table, so leftovers of the previous row would
        // break the exact comparisons below.
        voice.selections.clear();
        voice.lines.clear();
        // The log keeps growing over the rows; the count taken here is subtracted later to leave
        // this row's warnings.
        const size_t warned = log.countContaining("not found");
        if (c.input)
            client.openInDevice(c.id);
        else
            client.openOutDevice(c.id);
        const std::string kind = c.input ? "record" : "playout";
        EXPECT_EQ(voice.selections,
                  std::vector<std::string>{kind + " [" + c.resolved + "]" + (c.followsDefault ? " default" : "")});
        if (c.input)
            EXPECT_EQ(voice.lines, std::vector<std::string>{"mic check [" + c.resolved + "]"})
                << "the microphone check restarts on the resolved device";
        else
            EXPECT_TRUE(voice.lines.empty()) << "nothing plays";
        EXPECT_EQ(log.countContaining("not found") - warned, c.warnings);
        const std::string line = c.input ? "TKE::  openInDevice [" : "TKE::  openOutDevice [";
        EXPECT_EQ(log.countContaining(line + c.id + "] " + c.resolved), 1u);
    }
}

TEST_F(APClientTest, StartSelectsTheSettingsDevicesAsDefaultWhenNoneIsChosen)
{
    devices(kTwo, kTwo);
    client.start();
    EXPECT_EQ(voice.selections, (std::vector<std::string>{"record [dev-1] default", "playout [dev-1] default"}));
    EXPECT_EQ(voice.lines, std::vector<std::string>{"mic check [dev-1]"});
    EXPECT_EQ(voice.channels.size(), 1u) << "one recording check, made with the client";
    EXPECT_NE(voice.micListener(), nullptr) << "start gives the agent to the recording check";

    voice.selections.clear();
    settings.selectAudioInDevice("dev-2", false);
    // A second client is needed because the first has already started with the defaults. Its
    // speaker is still unchosen, so the check looks at the microphone, which is selected first.
    APClient chosen(preview.get());
    chosen.start();
    EXPECT_EQ(voice.selections.front(), "record [dev-2]") << "a chosen microphone is no default";
}

TEST_F(APClientTest, TheAgentScalesTheCheckLevelsIntoThePreview)
{
    devices(kTwo, kTwo);
    client.start();
    qv::AudioEngine::Agent* agent = voice.micListener();
    ASSERT_NE(agent, nullptr);
    // The full level is 9 and the scale is level * 255 / 9: 9 gives 255, 1 gives 28 (28.3) and 4
    // gives 113 (113.3).
    agent->onRecordingCheckLevel("dev-1", 9);
    EXPECT_EQ(preview->micLevel(), 255u);
    agent->onRecordingCheckLevel("dev-1", 1);
    EXPECT_EQ(preview->micLevel(), 28u);
    client.testOutDevice("dev-2");
    EXPECT_EQ(voice.speakerListener(), agent) << "the speaker test reports to the same agent";
    agent->onPlayoutCheckLevel("dev-2", 4, false);
    EXPECT_EQ(preview->speakerLevel(), 113u);
    agent->onPlayoutCheckLevel("dev-2", 4, true);
    EXPECT_EQ(preview->speakerLevel(), 0u) << "finished: 0 whatever the level";
    EXPECT_EQ(preview->micLevel(), 28u);
}

TEST_F(APClientTest, ASecondSpeakerTestStopsTheFirstAndOnlyTheNewerChannelReports)
{
    devices(kTwo, kTwo);
    client.testOutDevice("dev-1");
    // Kept now because the second test replaces voice.speaker, and the first channel's listener is
    // read again afterwards.
    qv::AudioCheckChannel* first = voice.speaker;
    ASSERT_NE(first->listener(), nullptr);
    client.testOutDevice("dev-2");
    EXPECT_EQ(voice.lines,
              (std::vector<std::string>{"play [dev-1] welcome.wav", "play stop", "play [dev-2] welcome.wav"}));
    EXPECT_EQ(log.countContaining("TKE:: test audio playback device [dev-2] dev-2"), 1u);
    EXPECT_EQ(first->listener(), nullptr) << "the first test lost the agent before it stopped";
    ASSERT_NE(voice.speaker, first);
    EXPECT_NE(voice.speakerListener(), nullptr) << "only the newer channel reports";

    client.stop();
    EXPECT_EQ(voice.speakerListener(), nullptr);
    EXPECT_EQ(voice.micListener(), nullptr);
}

TEST_F(APClientTest, DeletingTheClientTakesTheAgentOffItsChannels)
{
    devices(kTwo, kTwo);
    auto owned = std::make_unique<APClient>(preview.get());
    owned->start();
    owned->testOutDevice("dev-2");
    // The fixture's own client has made a recording channel too, so this client's channels are
    // counted from the end: its microphone check, then its speaker test.
    std::shared_ptr<qv::AudioCheckChannel> mic = voice.channels[voice.channels.size() - 2];
    std::shared_ptr<qv::AudioCheckChannel> speaker = voice.channels.back();
    ASSERT_NE(mic->listener(), nullptr);
    ASSERT_NE(speaker->listener(), nullptr);
    // Compared as a difference, since the fixture and its own client may hold references to the
    // same preview.
    const int before = preview->refCount();
    owned.reset();
    EXPECT_EQ(mic->listener(), nullptr);
    EXPECT_EQ(speaker->listener(), nullptr);
    EXPECT_EQ(preview->refCount(), before - 1) << "the agent released its preview";
}

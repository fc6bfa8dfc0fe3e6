// The audio preview's client: each device id is resolved by the media settings' rule and becomes
// the voice engine's current device with the default flag of an empty id; levels scale to
// 0..255 and a finished test sound sets 0 at once; a second speaker test stops the first before it
// starts, and only the newer one reports.
#include "ConfFixture.h"
#include "TKE/Conf/APClient.h"
#include "TKE/Conf/MediaSettings.h"

#include <gtest/gtest.h>

using namespace ConfTest;
using TKE::Conf::APClient;

namespace {

class APClientTest : public ::testing::Test, protected CallEnvFixture {
protected:
    void devices(std::vector<DeviceEntry> in, std::vector<DeviceEntry> out)
    {
        voice.mics = std::move(in);
        voice.speakers = std::move(out);
        settings.refreshDevices();
    }
    TestSupport::LogCapture& log = logStart();
    MediaSettings settings;
    std::shared_ptr<APClient::Levels> levels = std::make_shared<APClient::Levels>();
    APClient client{levels};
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
        voice.selections.clear();
        voice.lines.clear();
        const size_t warned = log.countContaining("not found");
        if (c.input)
            client.openInDevice(c.id);
        else
            client.openOutDevice(c.id);
        const std::string kind = c.input ? "record" : "playout";
        EXPECT_EQ(voice.selections,
                  std::vector<std::string>{kind + " [" + c.resolved + "]" + (c.followsDefault ? " default" : "")});
        if (c.input)
            EXPECT_EQ(voice.lines, (std::vector<std::string>{"mic check stop", "mic check [" + c.resolved + "]"}))
                << "the check restarts on the resolved device";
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

    voice.selections.clear();
    settings.selectAudioInDevice("dev-2", false);
    APClient chosen(levels);
    chosen.start();
    EXPECT_EQ(voice.selections.front(), "record [dev-2]") << "a chosen microphone is no default";
}

TEST_F(APClientTest, LevelsScaleAndAFinishedTestSoundSetsZeroAtOnce)
{
    devices(kTwo, kTwo);
    client.start();
    ASSERT_TRUE(voice.micLevel);
    voice.micLevel(9);
    EXPECT_EQ(levels->mic.load(), 255u);
    voice.micLevel(1);
    EXPECT_EQ(levels->mic.load(), 28u);
    client.testOutDevice("dev-2");
    ASSERT_TRUE(voice.speakerLevel && voice.ended);
    voice.speakerLevel(4);
    EXPECT_EQ(levels->speaker.load(), 113u);
    voice.ended();
    EXPECT_EQ(levels->speaker.load(), 0u);
}

TEST_F(APClientTest, ASecondSpeakerTestStopsTheFirstAndOnlyTheNewerReports)
{
    devices(kTwo, kTwo);
    client.testOutDevice("dev-1");
    VoicePort::Level firstLevel = voice.speakerLevel;
    VoicePort::Ended firstEnded = voice.ended;
    client.testOutDevice("dev-2");
    EXPECT_EQ(voice.lines,
              (std::vector<std::string>{"play [dev-1] welcome.wav", "play stop", "play [dev-2] welcome.wav"}));
    EXPECT_EQ(log.countContaining("TKE:: test audio playback device [dev-2] dev-2"), 1u);
    voice.speakerLevel(9);
    firstLevel(2);
    EXPECT_EQ(levels->speaker.load(), 255u) << "the first test's late report is dropped";
    firstEnded();
    EXPECT_EQ(levels->speaker.load(), 255u);
    voice.ended();
    EXPECT_EQ(levels->speaker.load(), 0u);
}

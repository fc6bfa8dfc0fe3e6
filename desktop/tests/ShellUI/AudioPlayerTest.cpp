#include "TestSupport/QtPump.h"
#include "DesktopTest/Wav.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempDir.h"
#include "WinAudioPlayer.h"

#include "TKE/Application.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

using DesktopTest::writeWav;
using TestSupport::pumpQtUntil;

namespace {

namespace fs = std::filesystem;

struct Player : ::testing::Test {
    Player() { TKE::Application::resetRunningForTests(); }
    TestSupport::TempDir tmp{"tk-audio"};
    fs::path dir{tmp.path};
};

} // namespace

TEST_F(Player, AFilePlaysPausesEndsAndASeekPastTheEndStopsAtTheEnd)
{
    const std::string path = (dir / "one-second.wav").string();
    writeWav(path, 1000);
    auto player = WinAudioPlayer::Ptr::adopt(new WinAudioPlayer(path));
    EXPECT_EQ(player->state(), 0);
    player->main_initWithEngine();
    EXPECT_TRUE(pumpQtUntil([&] { return player->state() == 2 || player->state() == 6; }));
    ASSERT_EQ(player->state(), 2);
    EXPECT_TRUE(pumpQtUntil([&] { return player->duration() > 0; }));
    EXPECT_NEAR(player->duration(), 1000, 50);

    player->main_play();
    EXPECT_TRUE(pumpQtUntil([&] { return player->state() == 3; }));
    player->main_pause();
    EXPECT_TRUE(pumpQtUntil([&] { return player->state() == 4; }));
    // 90 s asked of a 1 s file: the seek stops at the duration.
    player->main_setCurrentTimeMs(90000);
    player->main_play();
    EXPECT_TRUE(pumpQtUntil([&] { return player->state() == 5; }));
    player->main_destroy();
    EXPECT_FALSE(player->hasEngine());
}

TEST_F(Player, ABrokenFileEndsInTheErrorStateAndPlayWithoutAnEngineIsLogged)
{
    const std::string path = (dir / "broken.mp3").string();
    std::ofstream(path) << "this is not a sound";
    auto player = WinAudioPlayer::Ptr::adopt(new WinAudioPlayer(path));
    player->main_initWithEngine();
    EXPECT_TRUE(pumpQtUntil([&] { return player->state() == 6; }));
    player->main_destroy();

    TestSupport::LogCapture log;
    player->main_play();
    player->main_setCurrentTimeMs(10);
    EXPECT_EQ(log.countContaining("::main_play m_mfMediaEngine is null"), 1u);
    EXPECT_EQ(log.countContaining("::main_setCurrentTimeMs m_mfMediaEngine is null"), 1u);
    EXPECT_EQ(player->state(), 6);
}

#include "DesktopTest/QtPump.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempDir.h"
#include "WinAudioPlayer.h"

#include "TKE/Application.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

using DesktopTest::pumpQtUntil;

namespace {

namespace fs = std::filesystem;

// A WAV file of silence: 8 kHz, 16-bit mono.
void writeWav(const std::string& path, uint32_t ms)
{
    const uint32_t samples = 8000 * ms / 1000, bytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out << std::string(bytes, '\0');
}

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

#include "TKD/TkdAudioPlayer.h"

#include "PlayersFixture.h"

#include <QFile>
#include <QTemporaryDir>

using TKD::TkdAudioPlayer;
using TKD::TkdAudioPlayerState;

namespace {

class AudioPlayerTest : public PlayersFixture {};

} // namespace

TEST_F(AudioPlayerTest, NewPlayerHoldsSeventyFivePlaceholderBarsAndIsClosed)
{
    TkdAudioPlayer player(*ctx);
    const auto& bars = player.state().waveform;
    ASSERT_EQ(bars.size(), 75u);
    for (int bar : bars) {
        EXPECT_GE(bar, 50);
        EXPECT_LE(bar, 249);
    }
    EXPECT_EQ(player.state().status, TkdAudioPlayerState::closed);
    EXPECT_FALSE(player.isOpened());
}

TEST_F(AudioPlayerTest, PlayPressesDuringTheDownloadAlternateRequestAndPause)
{
    TkdAudioPlayer player(*ctx);
    player.openURL("https://cdn.test/a.mp3");
    EXPECT_EQ(fake().last("tkd_dnl_start")->args[1], "\"https://cdn.test/a.mp3\"");
    EXPECT_TRUE(player.isOpened());
    const int after[] = {1, 4, 1, 4};
    for (int expected : after) {
        player.onPlayAction();
        EXPECT_EQ(player.state().status, expected);
    }
    EXPECT_EQ(calls("tkd_ap_play") + calls("tkd_ap_pause"), 0u);
}

TEST_F(AudioPlayerTest, RefreshDuringTheDownloadShowsItsProgressOnly)
{
    TkdAudioPlayer player(*ctx);
    player.openURL("https://cdn.test/a.mp3");
    natives->downloadReports(3, 250, 1000);
    player.refresh();
    EXPECT_DOUBLE_EQ(player.state().loaded, 0.25);
    EXPECT_EQ(player.state().duration, 0);
    natives->download = {0, 10, 3, 0};
    player.refresh();
    EXPECT_DOUBLE_EQ(player.state().loaded, 0.0) << "unknown size";
}

TEST_F(AudioPlayerTest, FinishedDownloadOpensTheFileAndPlays)
{
    TkdAudioPlayer player(*ctx);
    player.openURL("https://cdn.test/a.mp3");
    natives->apInfo = {2, 61000, 0};
    natives->downloadReports(200, 1000, 1000);
    EXPECT_EQ(fake().last("tkd_ap_create")->args[0], "\"/tmp/dl/prompt.mp3\"");
    EXPECT_EQ(calls("tkd_ap_play"), 1u);
    EXPECT_EQ(calls("tkd_ap_pause"), 0u);
    EXPECT_EQ(player.filePath(), "/tmp/dl/prompt.mp3");
    EXPECT_DOUBLE_EQ(player.state().loaded, 1.0);
    EXPECT_EQ(player.state().duration, 61);
    EXPECT_TRUE(player.isOpened());
    EXPECT_EQ(calls("tkd_dnl_destroy"), 0u) << "not from inside its own notification";
    clock->advance(0);
    EXPECT_EQ(calls("tkd_dnl_destroy"), 1u);
}

TEST_F(AudioPlayerTest, PauseAskedForDuringTheDownloadKeepsTheOpenedPlayerPaused)
{
    TkdAudioPlayer player(*ctx);
    player.openURL("https://cdn.test/a.mp3");
    player.onPlayAction();
    player.onPlayAction();
    ASSERT_EQ(player.state().status, TkdAudioPlayerState::paused);
    natives->apInfo = {2, 5000, 0};
    natives->downloadReports(200, 10, 10);
    EXPECT_EQ(calls("tkd_ap_pause"), 1u);
    EXPECT_EQ(calls("tkd_ap_play"), 0u);
}

TEST_F(AudioPlayerTest, NativeStatesMapToTheShownStatus)
{
    struct Case {
        int32_t native;
        uint32_t durationMs, positionMs;
        int status, duration;
        double position;
    } cases[] = {
        {1, 61000, 30500, 3, 61, 0.5}, // opening shows as playing
        {3, 999, 333, 3, 0, 1.0 / 3.0}, {4, 2000, 500, 4, 2, 0.25},
        {5, 2000, 2000, 5, 2, 1.0},     {6, 0, 0, 6, 0, 1.0}, // without a duration the position stays
    };
    TkdAudioPlayer player(*ctx);
    player.openURL("https://cdn.test/a.mp3");
    natives->downloadReports(200);
    for (const Case& c : cases) {
        natives->apInfo = {c.native, c.durationMs, c.positionMs};
        player.refresh();
        EXPECT_EQ(player.state().status, c.status) << c.native;
        EXPECT_EQ(player.state().duration, c.duration) << c.native;
        EXPECT_DOUBLE_EQ(player.state().position, c.position) << c.native;
    }
}

TEST_F(AudioPlayerTest, PlayButtonOfAnOpenPlayerPausesWhilePlayingElsePlays)
{
    TkdAudioPlayer player(*ctx);
    player.openURL("https://cdn.test/a.mp3");
    natives->apInfo = {3, 1000, 0};
    natives->downloadReports(200);
    const size_t plays = calls("tkd_ap_play");
    player.onPlayAction();
    EXPECT_EQ(calls("tkd_ap_pause"), 1u);
    natives->apInfo.state = 4;
    player.refresh();
    player.onPlayAction();
    EXPECT_EQ(calls("tkd_ap_play"), plays + 1);
}

TEST_F(AudioPlayerTest, SeekMovesToTheFractionInWholeMilliseconds)
{
    TkdAudioPlayer player(*ctx);
    player.seek(0.5);
    EXPECT_EQ(calls("tkd_ap_setTimeMs"), 0u) << "no native player";
    player.openURL("https://cdn.test/a.mp3");
    natives->apInfo = {2, 61000, 0};
    natives->downloadReports(200);
    player.seek(0.5);
    EXPECT_EQ(fake().last("tkd_ap_setTimeMs")->args[1], "30500");
    natives->apInfo.duration = 1001;
    player.seek(0.5);
    EXPECT_EQ(fake().last("tkd_ap_setTimeMs")->args[1], "500");
}

TEST_F(AudioPlayerTest, FailedDownloadShowsItsErrorAndPlayDoesNothing)
{
    TkdAudioPlayer player(*ctx);
    player.openURL("https://cdn.test/a.mp3");
    natives->downloadReports(500);
    EXPECT_EQ(player.state().status, TkdAudioPlayerState::failed);
    EXPECT_EQ(player.state().errorText, QString("Media download failed"));
    player.onPlayAction();
    EXPECT_EQ(player.state().status, TkdAudioPlayerState::failed);
    player.close();
    EXPECT_EQ(player.state().status, TkdAudioPlayerState::closed);
    EXPECT_FALSE(player.state().errorText);
    EXPECT_FALSE(player.isOpened());
}

TEST_F(AudioPlayerTest, DownloadedFileIsDeletedTenSecondsAfterClose)
{
    QTemporaryDir dir;
    natives->path = (dir.path() + "/speech.mp3").toStdString();
    QFile file(QString::fromStdString(natives->path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    TkdAudioPlayer player(*ctx);
    player.openURL("https://cdn.test/a.mp3");
    natives->downloadReports(200);
    player.openURL("https://cdn.test/b.mp3");
    EXPECT_EQ(calls("tkd_ap_destroy"), 1u);
    EXPECT_TRUE(player.filePath().isEmpty());
    clock->advance(9999);
    EXPECT_TRUE(QFile::exists(file.fileName()));
    clock->advance(1);
    EXPECT_FALSE(QFile::exists(file.fileName()));
}

TEST_F(AudioPlayerTest, PlayerGoneEndsItsDownloadOrItsNativePlayer)
{
    {
        TkdAudioPlayer downloading(*ctx);
        downloading.openURL("https://cdn.test/a.mp3");
    }
    EXPECT_EQ(calls("tkd_dnl_destroy"), 1u);
    {
        TkdAudioPlayer open(*ctx);
        open.openURL("https://cdn.test/a.mp3");
        natives->downloadReports(200);
    }
    EXPECT_EQ(calls("tkd_ap_destroy"), 1u);
    clock->advance(0);
    EXPECT_EQ(calls("tkd_dnl_destroy"), 2u) << "the finished downloader still goes on the next turn";
}

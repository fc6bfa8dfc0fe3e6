// The audio player bridge over the stand-in: a fresh snapshot, main-thread tasks in call order,
// and what a stop drops and keeps.
#include "UxTestSupport/ContentApp.h"

#include <gtest/gtest.h>

using namespace UxTest;

namespace {

class AudioPlayer : public ::testing::Test {
protected:
    void SetUp() override { TKE::Application::resetRunningForTests(); }
    void TearDown() override { TKE::Application::resetRunningForTests(); }
    PlayerApp app;
};

TEST_F(AudioPlayer, TasksRunOnTheMainThreadInCallOrderAndDestroyRunsAfterAStop)
{
    NativeText path("/tmp/some.mp3");
    auto* p = tkd_ap_create(path.handle());
    ASSERT_NE(p, nullptr);
    StandInPlayer::Ptr player = app.players.at(0);
    EXPECT_EQ(player->path(), "/tmp/some.mp3");
    tkd_ap_Info fresh = tkd_ap_info(p);
    EXPECT_EQ(fresh.state, 0);
    EXPECT_EQ(fresh.duration, 0u);
    EXPECT_EQ(fresh.position, 0u);

    tkd_ap_play(p);
    tkd_ap_setTimeMs(p, 2500);
    EXPECT_EQ(player->plays, 0) << "nothing on the UI thread";
    app.runMain();
    EXPECT_EQ(player->plays, 1);
    EXPECT_EQ(player->seeks, std::vector<uint32_t>{2500});
    player->at(2500, 8000);
    tkd_ap_Info info = tkd_ap_info(p);
    EXPECT_EQ(info.state, TKD::UxAudioPlayer::Playing);
    EXPECT_EQ(info.duration, 8000u);
    EXPECT_EQ(info.position, 2500u);

    // A stop begins: play, pause and seek are dropped; the destroy still ends the engine and
    // gives the UI's reference back.
    tkd_ap_pause(p);
    tkd_ap_setTimeMs(p, 10);
    tkd_ap_destroy(p);
    TKE::Application::setRunningForTests(false);
    const int32_t before = player->refCount();
    app.runMain();
    EXPECT_EQ(player->pauses, 0);
    EXPECT_EQ(player->seeks.size(), 1u);
    EXPECT_EQ(player->destroys, 1);
    EXPECT_EQ(player->refCount(), before - 3) << "the dropped tasks' references and the UI's";
}

TEST_F(AudioPlayer, WithoutThePlatformOperationNoPlayer)
{
    app.makePlayers = false;
    NativeText path("/tmp/x.mp3");
    EXPECT_EQ(tkd_ap_create(path.handle()), nullptr);
}

} // namespace

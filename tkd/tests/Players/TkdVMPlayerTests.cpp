#include "TKD/TkdVMPlayer.h"

#include "PlayersFixture.h"

using TKD::TkdVMPlayer;

namespace {

class VMPlayerTest : public PlayersFixture {
protected:
    int changes = 0;
    std::unique_ptr<TkdVMPlayer> make()
    {
        return std::make_unique<TkdVMPlayer>(*ctx, [this] { ++changes; });
    }
};

} // namespace

TEST_F(VMPlayerTest, PollPeriodFollowsPlaybackAndIsLoggedWhenItChanges)
{
    natives->vmInfo.state = 1;
    auto player = make();
    player->init(42);
    EXPECT_EQ(fake().last("tkd_vmp_request")->args[0], "42");
    EXPECT_EQ(player->pollPeriod(), 750);
    EXPECT_EQ(debugLines().back(), "Set VM timer to 750 msec");
    EXPECT_EQ(changes, 0) << "init does not notify";

    natives->vmInfo.playing = 1;
    player->play("https://vm.test/42.mp3");
    EXPECT_EQ(fake().last("tkd_vmp_play")->args[1], "\"https://vm.test/42.mp3\"");
    EXPECT_EQ(player->pollPeriod(), 20);
    EXPECT_EQ(debugLines().back(), "Set VM timer to 20 msec");
    EXPECT_EQ(changes, 1);

    natives->vmInfo.position = 100;
    const size_t checks = calls("tkd_vmp_info");
    clock->advance(20);
    EXPECT_EQ(calls("tkd_vmp_info"), checks + 1);
    EXPECT_EQ(player->position(), 100u);
    EXPECT_EQ(changes, 2);
    clock->advance(20);
    EXPECT_EQ(changes, 2) << "a check without a change stays quiet";
}

TEST_F(VMPlayerTest, FastPollingStates)
{
    struct Case {
        uint32_t state, playing;
        int period;
    } cases[] = {{0, 0, 20}, {1, 0, 750}, {2, 0, 20}, {3, 0, 750}, {4, 0, 20}, {5, 0, 750}, {5, 1, 20}};
    for (const Case& c : cases) {
        natives->vmInfo = {};
        natives->vmInfo.state = c.state;
        natives->vmInfo.playing = c.playing;
        auto player = make();
        player->init(7);
        EXPECT_EQ(player->pollPeriod(), c.period) << c.state << " " << c.playing;
    }
}

TEST_F(VMPlayerTest, InitWithTheCurrentMessageChangesNothing)
{
    auto player = make();
    player->init(42);
    const size_t before = fake().calls().size();
    player->init(42);
    EXPECT_EQ(fake().calls().size(), before);
    player->init(43);
    EXPECT_EQ(calls("tkd_vmp_release"), 1u);
    EXPECT_EQ(player->messageId(), 43u);
}

TEST_F(VMPlayerTest, BytesAreReadOnlyWhileDownloadingAndTheWaveformOnANewLength)
{
    auto player = make();
    natives->vmInfo.state = 2;
    natives->vmInfo.downloaded = 10;
    natives->vmInfo.totalSize = 100;
    player->init(1);
    EXPECT_EQ(player->downloaded(), 10);
    EXPECT_EQ(player->totalSize(), 100);

    natives->vmInfo.state = 1;
    natives->vmInfo.downloaded = 100;
    natives->vmInfo.duration = 3000;
    natives->levels = {1, 2, 3};
    clock->advance(20);
    EXPECT_EQ(player->downloaded(), 10) << "not read outside state 2";
    EXPECT_EQ(player->waveform(), (std::vector<int>{1, 2, 3}));
    natives->levels = {9, 9, 9};
    clock->advance(750);
    EXPECT_EQ(player->waveform(), (std::vector<int>{1, 2, 3})) << "same length keeps the list";
}

TEST_F(VMPlayerTest, ReadyTranscriptIsFetchedAndTold)
{
    auto player = make();
    natives->vmInfo.state = 1;
    natives->vmInfo.transcriptState = 1;
    player->init(1);
    player->loadTranscript("https://vm.test/1.txt");
    EXPECT_EQ(fake().last("tkd_vmp_loadTranscript")->args[1], "\"https://vm.test/1.txt\"");
    EXPECT_EQ(calls("tkd_vmp_getTranscript"), 0u);
    natives->transcript = "Call me back";
    natives->vmInfo.transcriptState = 2;
    const int before = changes;
    clock->advance(750);
    EXPECT_EQ(player->transcript(), "Call me back");
    EXPECT_EQ(player->transcriptState(), TkdVMPlayer::TranscriptState::Ready);
    EXPECT_EQ(changes, before + 1) << "a transcript alone is a change";
}

TEST_F(VMPlayerTest, SeekTruncatesToWholeMilliseconds)
{
    auto player = make();
    natives->vmInfo.duration = 61001;
    player->init(1);
    player->setPosition(0.5);
    EXPECT_EQ(fake().last("tkd_vmp_seek")->args[1], "30500");
}

TEST_F(VMPlayerTest, DestroyReleasesStopsPollingAndLaterCallsDoNothing)
{
    const size_t idle = clock->active();
    auto player = make();
    natives->vmInfo.state = 1;
    player->init(5);
    EXPECT_EQ(clock->active(), idle + 1);
    player->destroy();
    EXPECT_EQ(calls("tkd_vmp_release"), 1u);
    EXPECT_EQ(player->messageId(), 0u);
    EXPECT_EQ(player->pollPeriod(), 0);
    EXPECT_EQ(clock->active(), idle);
    const size_t before = fake().calls().size();
    player->play("https://vm.test/5.mp3");
    player->pause();
    player->setPosition(0.5);
    player->loadTranscript("https://vm.test/5.txt");
    clock->advance(1000);
    EXPECT_EQ(fake().calls().size(), before);
    EXPECT_EQ(changes, 0);
}

TEST_F(VMPlayerTest, OperationsWithoutAMessageOrWithAnEmptyAddressDoNothing)
{
    auto player = make();
    player->play("https://vm.test/x.mp3");
    player->pause();
    EXPECT_EQ(calls("tkd_vmp_play") + calls("tkd_vmp_pause"), 0u);
    player->init(3);
    player->play("");
    player->loadTranscript("");
    EXPECT_EQ(calls("tkd_vmp_play") + calls("tkd_vmp_loadTranscript"), 0u);
}

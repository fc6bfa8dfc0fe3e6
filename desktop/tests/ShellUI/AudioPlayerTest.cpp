/*
 * Drives WinAudioPlayer with short generated WAV files and with text posing as sound, and reads
 * the outcome from state(), hasEngine() and captured log lines. The states the tests rely on are 0
 * before the start, 2 ready, 3 playing, 4 paused, 5 ended and 6 error. A player goes from
 * main_initWithEngine through play, pause and seek to main_destroy, after which it has no engine.
 * Back-end events reach the player through the main thread's Qt loop, so tests wait for a state
 * with pumpQtUntil.
 */
#include "TestSupport/QtPump.h"
#include "DesktopTest/Wav.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempDir.h"
#include "WinAudioPlayer.h"

#include "TKE/Application.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>

using DesktopTest::writeWav;
using TestSupport::pumpQtUntil;

namespace {

namespace fs = std::filesystem;

struct Player : ::testing::Test {
    // GoogleTest builds a new fixture object for each test, so this reset runs before every test
    // body.
    Player() { TKE::Application::resetRunningForTests(); }
    TestSupport::TempDir tmp{"tk-audio"};
    // Initialised from tmp, so it must stay declared after it: members are initialised in
    // declaration order.
    fs::path dir{tmp.path};

    // A player over a file that holds no sound.
    WinAudioPlayer::Ptr brokenFilePlayer() const
    {
        const std::string path = (dir / "not-a-sound.mp3").string();
        // The stream is a temporary, so the text is on disk before the player is given the path.
        std::ofstream(path) << "this is not a sound";
        return WinAudioPlayer::Ptr::adopt(new WinAudioPlayer(path));
    }
};

} // namespace

TEST_F(Player, AFilePlaysPausesEndsAndASeekPastTheEndStopsAtTheEnd)
{
    const std::string path = (dir / "one-second.wav").string();
    writeWav(path, 1000);
    auto player = WinAudioPlayer::Ptr::adopt(new WinAudioPlayer(path));
    EXPECT_EQ(player->state(), 0);
    player->main_initWithEngine();
    // Waiting for 6 as well as 2 ends the wait at once when loading fails. The assertion below
    // then tells the two apart.
    EXPECT_TRUE(pumpQtUntil([&] { return player->state() == 2 || player->state() == 6; }));
    ASSERT_EQ(player->state(), 2);
    // The duration is polled separately, so the test does not depend on it being known as soon as
    // state 2 is reached. The tolerance accepts 950 to 1050 ms.
    EXPECT_TRUE(pumpQtUntil([&] { return player->duration() > 0; }));
    EXPECT_NEAR(player->duration(), 1000, 50);

    player->main_play();
    EXPECT_TRUE(pumpQtUntil([&] { return player->state() == 3; }));
    player->main_pause();
    EXPECT_TRUE(pumpQtUntil([&] { return player->state() == 4; }));
    // 90 s asked of a 1 s file: the seek stops at the duration.
    player->main_setCurrentTimeMs(90000);
    // Playback resumes from the clamped position, about 1000 ms, so state 5 follows without the
    // rest of the sound being played.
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

    // Capture starts after main_destroy, so the counts below cover just the two calls made without
    // an engine.
    TestSupport::LogCapture log;
    player->main_play();
    player->main_setCurrentTimeMs(10);
    EXPECT_EQ(log.countContaining("::main_play m_mfMediaEngine is null"), 1u);
    EXPECT_EQ(log.countContaining("::main_setCurrentTimeMs m_mfMediaEngine is null"), 1u);
    EXPECT_EQ(player->state(), 6);
}

// Unlike the test above, main_destroy is not called here: the failed start by itself must leave
// the player without an engine.
TEST_F(Player, AStartThatFailsKeepsNoPlayerSoPlayIsLoggedAndChangesNothing)
{
    auto player = brokenFilePlayer();
    {
        // This capture ends with the block, which keeps the start's error line apart from the
        // lines counted afterwards.
        TestSupport::LogCapture log;
        player->main_initWithEngine();
        // The FFmpeg back end cannot open the file: the start itself fails.
        ASSERT_EQ(player->state(), 6);
        EXPECT_EQ(log.countContaining("TKD::WinAudioPlayer error "), 1u);
    }
    EXPECT_FALSE(player->hasEngine());

    TestSupport::LogCapture log;
    player->main_play();
    player->main_pause();
    player->main_setCurrentTimeMs(10);
    EXPECT_EQ(log.countContaining("::main_play m_mfMediaEngine is null"), 1u);
    EXPECT_EQ(log.countContaining("::main_pause m_mfMediaEngine is null"), 1u);
    EXPECT_EQ(log.countContaining("::main_setCurrentTimeMs m_mfMediaEngine is null"), 1u);
    // Nothing plays: the state stays the error state.
    QCoreApplication::processEvents();
    EXPECT_EQ(player->state(), 6);
}

TEST_F(Player, DroppingAPlayerWhoseStartRanWithoutDestroyingItIsLoggedEvenWhenTheStartFailed)
{
    auto player = brokenFilePlayer();
    player->main_initWithEngine();
    EXPECT_TRUE(pumpQtUntil([&] { return player->state() == 6; }));
    // One capture spans both halves. The first player, dropped without main_destroy, adds one
    // line; the second is destroyed first and adds none, so the count is still 1 at the end.
    TestSupport::LogCapture log;
    player.reset();
    EXPECT_EQ(log.countContaining("destroy with activer media engine"), 1u);

    auto destroyed = brokenFilePlayer();
    destroyed->main_initWithEngine();
    destroyed->main_destroy();
    destroyed.reset();
    EXPECT_EQ(log.countContaining("destroy with activer media engine"), 1u);
}

// The engine's life is followed through its constructor and destructor log lines. Both players
// must be started before either is destroyed, or the engine would not be shared.
TEST_F(Player, PlayersShareOneEngineAndTheNextPlayerAfterTheLastMakesANewOne)
{
    const std::string path = (dir / "short.wav").string();
    writeWav(path, 200);
    TestSupport::LogCapture log;
    auto first = WinAudioPlayer::Ptr::adopt(new WinAudioPlayer(path));
    auto second = WinAudioPlayer::Ptr::adopt(new WinAudioPlayer(path));
    first->main_initWithEngine();
    second->main_initWithEngine();
    // The search text is exact about the name: the bracket keeps out "TKD::MediaEngineNotify[" and
    // the missing tilde keeps out the destructor's line.
    EXPECT_EQ(log.countContaining("TKD::MediaEngine["), 1u);
    first->main_destroy();
    // The second player still uses the engine, so destroying the first must not end it.
    EXPECT_EQ(log.countContaining("TKD::~MediaEngine["), 0u);
    second->main_destroy();
    EXPECT_EQ(log.countContaining("TKD::~MediaEngine["), 1u);

    auto third = WinAudioPlayer::Ptr::adopt(new WinAudioPlayer(path));
    third->main_initWithEngine();
    // The capture still holds the first engine's line, so 2 means one new engine.
    EXPECT_EQ(log.countContaining("TKD::MediaEngine["), 2u);
    third->main_destroy();
}

TEST_F(Player, EngineEventsSetTheStatesAndAnErrorGivesWayToALaterCanPlay)
{
    const std::string path = (dir / "short.wav").string();
    writeWav(path, 200);
    auto player = WinAudioPlayer::Ptr::adopt(new WinAudioPlayer(path));
    player->main_initWithEngine();
    ASSERT_TRUE(player->hasEngine());
    // The load has to finish first, so that its own events do not mix with the ones fed in by
    // hand.
    EXPECT_TRUE(pumpQtUntil([&] { return player->state() == 2; }));
    struct Case {
        uint32_t event;
        int32_t state;
    };
    // 1 and 20 are events the player ignores: the state stays.
    const Case cases[] = {{8, 3}, {9, 4}, {13, 3}, {5, 6}, {1, 6}, {14, 2}, {19, 5}, {20, 5}, {5, 6}, {14, 2}};
    // The rows form one sequence, not independent cases. Event 1 is checked against the 6 left by
    // event 5, and event 20 against the 5 left by event 19; then 5 gives 6 again and 14 brings the
    // player back to 2. handleEvent acts at once, so no pumping is needed.
    for (const Case& c : cases) {
        player->handleEvent(c.event);
        EXPECT_EQ(player->state(), c.state) << "event " << c.event;
    }
    player->main_destroy();
}

TEST_F(Player, TheNotifyPostsEventsToTheMainThreadAndNothingOnceThePlayerIsDestroyed)
{
    const std::string path = (dir / "short.wav").string();
    writeWav(path, 200);
    TestSupport::LogCapture log;
    auto player = WinAudioPlayer::Ptr::adopt(new WinAudioPlayer(path));
    player->main_initWithEngine();
    EXPECT_TRUE(pumpQtUntil([&] { return player->state() == 2; }));
    EXPECT_EQ(log.countContaining("TKD::MediaEngineNotify["), 1u);
    // A reference of the test's own keeps the notify object alive after the player is destroyed,
    // so that a late event can be tried.
    MediaEngineNotify::Ptr notify = player->notify();
    ASSERT_TRUE(notify);

    // From another thread the event is handled later, on the main thread.
    int32_t answer = -1;
    // After join() the event has been posted, but the main thread has not run its loop since, so
    // the state checked below is still 2. The initial -1 shows that the 0 comes from EventNotify.
    std::thread([&] { answer = notify->EventNotify(MediaEngineNotify::Error); }).join();
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(player->state(), 2);
    EXPECT_TRUE(pumpQtUntil([&] { return player->state() == 6; }));

    player->main_destroy();
    notify->EventNotify(MediaEngineNotify::CanPlay);
    QCoreApplication::processEvents();
    EXPECT_EQ(player->state(), 6);
    player->handleEvent(MediaEngineNotify::CanPlay);
    // A count of 1 belongs to the direct call just above. Had the late EventNotify also reached
    // handleEvent, there would be two lines.
    EXPECT_EQ(log.countContaining("::handleEvent m_mfMediaEngine is null"), 1u);
    EXPECT_EQ(player->state(), 6);
    notify.reset();
    // The player object still exists here, so the destructor line shows that it kept no reference
    // to the notify object.
    EXPECT_EQ(log.countContaining("TKD::~MediaEngineNotify["), 1u);
}

// The voicemail player against the content host's media over an audio-player stand-in: download
// once then play, one voicemail at a time, saving while the audio downloads, the transcript, and
// the ends in "cannot play".
#include "TKD/UxVMPlayer.h"
#include "UxTestSupport/ContentApp.h"
#include "Utils/SafeFile.h"
#include "Utils/WriteFaults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include <unistd.h>

using namespace UxTest;
using TKD::UxVMPlayer;

namespace {

// Tests queue work through the exports and run it with app->runMain(), so they can look at a
// player both before and after its main-thread tasks.
class Voicemail : public ContentApp {
protected:
    // The players are reached through static calls and are not owned by the fixture. They are
    // stopped and released before the base tears down, which also covers players that a failed
    // ASSERT left unreleased.
    void TearDown() override
    {
        UxVMPlayer::stopAll();
        UxVMPlayer::releaseAll();
        ContentApp::TearDown();
    }
    // A player in state 1 (its creation task run).
    tkd_vmp* request(uint64_t id)
    {
        auto* p = tkd_vmp_request(id);
        // Before this run the player is still in state 0 and has no levels.
        app->runMain();
        return p;
    }
    // Starts nothing by itself: the caller runs the main thread afterwards. The local string goes
    // out of scope on return, so the export has to take the URL during the call. An empty URL
    // leaves a file already on disk as the one source.
    void play(tkd_vmp* p, const std::string& url)
    {
        NativeText u(url);
        tkd_vmp_play(p, u.handle());
    }
    // Puts the audio of a voicemail in place, as an earlier download would have.
    void placeAudio(uint64_t id)
    {
        std::filesystem::create_directories(dataDir.path + "/tmp/vm");
        std::ofstream(UxVMPlayer::audioPath(id), std::ios::binary) << "ID3 audio";
    }
    uint32_t state(tkd_vmp* p) { return tkd_vmp_info(p).state; }
    // The pointer is borrowed from app->players, and a later play can add a newer player. Take it
    // before that play if the older one is still to be checked.
    StandInPlayer* lastPlayer() { return app->players.empty() ? nullptr : app->players.back().get(); }
};

TEST_F(Voicemail, OnePlayerPerMessageWithItsBarGraphOnceCreated)
{
    // Both requests return the same player, yet each one is paired with its own release at the
    // end.
    auto* a = tkd_vmp_request(501);
    auto* again = tkd_vmp_request(501);
    EXPECT_EQ(a, again);
    tkd_vmp_Info before = tkd_vmp_info(a);
    EXPECT_EQ(before.state, 0u);
    EXPECT_EQ(before.levels, nullptr);
    EXPECT_EQ(before.levelsCount, 0u);

    app->runMain();
    tkd_vmp_Info info = tkd_vmp_info(a);
    EXPECT_EQ(info.state, 1u);
    // ASSERT, because the loop below reads levels up to this count.
    ASSERT_EQ(info.levelsCount, 50u);
    for (uint32_t i = 0; i < info.levelsCount; ++i) {
        EXPECT_GE(info.levels[i], 10);
        EXPECT_LE(info.levels[i], 264);
    }
    tkd_vmp_release(again);
    tkd_vmp_release(a);
}

TEST_F(Voicemail, DownloadsOnceThenPlaysAndPlayingBPausesA)
{
    const std::string path = std::string(DevService::Content::Media::kPrefix) + "a.mp3";
    tkd_vmp* a = request(601);
    // The query sets the length of the audio, 70000 bytes, which the file, totalSize and
    // downloaded must all match. The request count further down uses the path without the query.
    play(a, url(path + "?size=70000"));
    // The download ends at a time the test does not control, so it pumps the main thread until the
    // state changes. A single runMain() would not be enough.
    ASSERT_TRUE(pumpMainUntil([&] { return state(a) == UxVMPlayer::Playing; }));
    EXPECT_EQ(readFile(UxVMPlayer::audioPath(601)), DevService::Content::Media::audio(path, 70000));
    EXPECT_FALSE(std::filesystem::exists(UxVMPlayer::audioPath(601) + ".tmp"));
    tkd_vmp_Info info = tkd_vmp_info(a);
    EXPECT_EQ(info.playing, 1u);
    EXPECT_EQ(info.totalSize, 70000);
    EXPECT_EQ(info.downloaded, 70000);
    ASSERT_EQ(app->players.size(), 1u);
    StandInPlayer* playerA = lastPlayer();
    EXPECT_EQ(playerA->path(), UxVMPlayer::audioPath(601));
    EXPECT_EQ(playerA->plays, 1);
    // The snapshot takes its position from the audio player directly: 1500 shows without another
    // main-thread run.
    playerA->at(1500);
    EXPECT_EQ(tkd_vmp_info(a).position, 1500u);

    // With the file in place and no URL, 602 starts within one main-thread run and adds nothing to
    // the download count.
    placeAudio(602);
    tkd_vmp* b = request(602);
    play(b, std::string());
    app->runMain();
    EXPECT_EQ(state(b), UxVMPlayer::Playing);
    EXPECT_EQ(tkd_vmp_info(a).playing, 0u);
    EXPECT_EQ(state(a), UxVMPlayer::Ready);
    // A stands at 1500, so it is paused and its player kept. B below is paused at 0 and loses its
    // player.
    EXPECT_EQ(playerA->pauses, 1) << "A keeps its player and position";
    EXPECT_EQ(playerA->destroys, 0);
    EXPECT_EQ(host->count(path), 1u) << "one download";

    // B at position 0: a pause destroys its player; the next play makes a new one.
    StandInPlayer* playerB = lastPlayer();
    tkd_vmp_pause(b);
    app->runMain();
    EXPECT_EQ(playerB->destroys, 1);
    play(b, std::string());
    app->runMain();
    // Three players were made: one for A and two for B. The list keeps destroyed ones too, which
    // is why playerB can still be read after its end.
    EXPECT_EQ(app->players.size(), 3u);
    EXPECT_EQ(state(b), UxVMPlayer::Playing);

    // Ended: the snapshot stops playing and the player goes.
    lastPlayer()->setState(TKD::UxAudioPlayer::Ended);
    // The snapshot changes as soon as the player reports its end, while the destroy waits for the
    // main thread.
    EXPECT_EQ(tkd_vmp_info(b).playing, 0u);
    app->runMain();
    EXPECT_EQ(lastPlayer()->destroys, 1);
    EXPECT_EQ(state(b), UxVMPlayer::Ready);
    tkd_vmp_release(a);
    tkd_vmp_release(b);
}

TEST_F(Voicemail, SaveWhileDownloadingCopiesWhenTheDownloadEnds)
{
    // Each row is one way a save can end: the file is copied, the download fails and no file
    // appears, or the target is a link that has to be replaced.
    struct Case {
        const char* name;
        int failStatus; // 0: the download succeeds
        uint32_t endState;
        bool saved;
        bool overLink = false; // the target is a planted link to another file, which must stay
    };
    const Case cases[] = {{"saved.mp3", 0, UxVMPlayer::Ready, true},
                          {"lost.mp3", 404, UxVMPlayer::DownloadFailed, false},
                          {"linked.mp3", 0, UxVMPlayer::Ready, true, true}};
    uint64_t id = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string(DevService::Content::Media::kPrefix) + c.name;
        // The answer comes late, so the save is asked while the download runs.
        host->delay(path, std::chrono::milliseconds(300));
        if (c.failStatus) host->fail(path, 10, c.failStatus);
        const std::string target = dataDir.path + "/" + c.name;
        const std::string victim = dataDir.path + "/victim.txt";
        if (c.overLink) {
            // A save that wrote through the link would overwrite this file. The checks below want
            // its text kept and the target turned into a file of its own.
            std::ofstream(victim) << "keep me";
            ASSERT_EQ(::symlink(victim.c_str(), target.c_str()), 0);
        }
        // Ids run 701, 702, 703, so no case finds the audio or the player of an earlier one.
        tkd_vmp* p = request(++id);
        NativeText u(url(path)), t(target);
        // The save names the voicemail by id, not by player, and it starts the download itself
        // when the audio is not there yet.
        tkd_vmp_saveAs(id, t.handle(), u.handle());
        app->runMain();
        EXPECT_EQ(state(p), UxVMPlayer::Downloading);
        // A second save during the download is accepted but does not look for the file again; the
        // log line shows the state it met. The 300 ms delay keeps the download running until here.
        tkd_vmp_saveAs(id, t.handle(), u.handle());
        app->runMain();
        EXPECT_TRUE(LogCapture::get().has(Log::DBG, "don't check file in state 2"));
        // Waits for the end of Downloading, not for the expected state, so a wrong end shows up in
        // the next check and not as a timeout.
        ASSERT_TRUE(pumpMainUntil([&] { return state(p) != UxVMPlayer::Downloading; }));
        EXPECT_EQ(state(p), c.endState);
        EXPECT_EQ(std::filesystem::exists(target), c.saved);
        if (c.saved) {
            // This URL has no size query, and the expected length is then 64000 bytes.
            EXPECT_EQ(readFile(target), DevService::Content::Media::audio(path, 64000));
        }
        if (c.overLink) {
            EXPECT_FALSE(std::filesystem::is_symlink(target));
            EXPECT_EQ(readFile(victim), "keep me");
        }
        EXPECT_EQ(tkd_vmp_info(p).playing, 0u);
        EXPECT_TRUE(app->players.empty()) << "a save plays nothing";
        tkd_vmp_release(p);
    }
}

// A save to a folder that takes no writes leaves no file and tells the person which voicemail
// could not be saved there and why.
TEST_F(Voicemail, ASaveThatCannotBeWrittenIsTold)
{
    // A full disk and an exhausted quota: both must reach the listener with their own error
    // number.
    const int errors[] = {ENOSPC, EDQUOT};
    Utils::WriteFaults& faults = Utils::WriteFaults::instance();
    uint64_t id = 800;
    for (const int error : errors) {
        SCOPED_TRACE(error);
        faults.clear();
        std::vector<Utils::WriteFaults::Fault> told;
        faults.setListener([&](const Utils::WriteFaults::Fault& f) { told.push_back(f); });
        const std::string folder = dataDir.path + "/full-" + std::to_string(error);
        const std::string target = folder + "/message.mp3";
        // The folder exists before the failure is switched on, so the injected error is the reason
        // the save fails, not a missing path.
        std::filesystem::create_directories(folder);
        // With the audio already in place the save has nothing to download, so one main-thread run
        // completes it and the URL goes unused.
        placeAudio(++id);
        Utils::SafeFile::failWritesUnder(folder, error);
        tkd_vmp* p = request(id);
        NativeText u(url(std::string(DevService::Content::Media::kPrefix) + "unused.mp3")), t(target);
        tkd_vmp_saveAs(id, t.handle(), u.handle());
        app->runMain();
        // Ends the injected failure before the checks, so it does not carry over into the next
        // round.
        Utils::SafeFile::failWritesUnder({}, 0);
        EXPECT_FALSE(std::filesystem::exists(target));
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].store, "the voicemail (" + target + ")");
        // Compared both with the literal text and with saveStoreName, so the helper and the text
        // people are told cannot drift apart.
        EXPECT_EQ(told[0].store, UxVMPlayer::saveStoreName(target));
        EXPECT_EQ(told[0].error, error);
        EXPECT_EQ(told[0].kind, Utils::WriteFaults::Kind::File);
        // The listener refers to told, which ends with this round, so it has to be removed first.
        faults.setListener(nullptr);
        tkd_vmp_release(p);
    }
}

TEST_F(Voicemail, NoFileAndNoUrlOrNoAudioPlayerCannotPlay)
{
    tkd_vmp* p = request(801);
    // Neither source exists: no file was placed for 801 and the URL is empty.
    play(p, std::string());
    app->runMain();
    tkd_vmp_Info info = tkd_vmp_info(p);
    EXPECT_EQ(info.state, UxVMPlayer::CannotPlay);
    EXPECT_EQ(info.playing, 0u);
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "file not exists and URL is empty"));

    // Here the file exists but no audio player can be made, which must end in the same state as
    // having no source.
    app->makePlayers = false;
    placeAudio(802);
    tkd_vmp* q = request(802);
    play(q, std::string());
    app->runMain();
    EXPECT_EQ(tkd_vmp_info(q).state, UxVMPlayer::CannotPlay);
    EXPECT_EQ(tkd_vmp_info(q).playing, 0u);
    // Without a player the warning is logged during the call itself; no main-thread run follows.
    tkd_vmp_seek(q, 10);
    EXPECT_TRUE(LogCapture::get().has(Log::WRN, "fail seek for NULL player"));
    tkd_vmp_release(p);
    tkd_vmp_release(q);
}

TEST_F(Voicemail, SeekGoesToTheAudioPlayerOnTheMainThread)
{
    placeAudio(851);
    tkd_vmp* p = request(851);
    play(p, std::string());
    app->runMain();
    tkd_vmp_seek(p, 4200);
    // The seek has been queued but not run, so the audio player must not have seen it yet.
    EXPECT_TRUE(lastPlayer()->seeks.empty());
    app->runMain();
    EXPECT_EQ(lastPlayer()->seeks, std::vector<uint32_t>{4200});
    tkd_vmp_release(p);
}

TEST_F(Voicemail, TranscriptLoadsOrFails)
{
    const std::string good = std::string(DevService::Content::Media::kPrefix) + "greeting.txt";
    const std::string bad = std::string(DevService::Content::Media::kPrefix) + "gone.txt";
    host->fail(bad, 5, 404);
    auto* p = request(901);
    // Before a load the transcript is empty text, not an error.
    EXPECT_EQ(tkd_vmp_getTranscript(p).len, 0);
    NativeText g(url(good));
    tkd_vmp_loadTranscript(p, g.handle());
    app->runMain();
    ASSERT_TRUE(pumpMainUntil([&] { return tkd_vmp_info(p).transcriptState == UxVMPlayer::Loaded; }));
    tkd_EString text = tkd_vmp_getTranscript(p);
    // The text comes as pointer and length, so the string is built from the length and needs no
    // terminator.
    EXPECT_EQ(std::string(text.ptr, static_cast<size_t>(text.len)), DevService::Content::Media::transcript("greeting"));

    tkd_vmp* q = request(902);
    NativeText b(url(bad));
    tkd_vmp_loadTranscript(q, b.handle());
    ASSERT_TRUE(pumpMainUntil([&] { return tkd_vmp_info(q).transcriptState == UxVMPlayer::TranscriptFailed; }));
    EXPECT_EQ(tkd_vmp_getTranscript(q).len, 0);
    // The failure line carries what the service answered, escaped onto the one line.
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "Load transcript failed size "));
    // The doubled backslashes match the characters \r\n as written in the log, not real line
    // breaks.
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, " data HTTP/1.1 404 Not Found\\r\\n"));
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "\\r\\n\\r\\nscripted failure"));

    tkd_vmp* r = request(903);
    // Text that is no URL fails within one main-thread run, without the wait that the 404 case
    // needs.
    NativeText malformed("not a url");
    tkd_vmp_loadTranscript(r, malformed.handle());
    app->runMain();
    EXPECT_EQ(tkd_vmp_info(r).transcriptState, UxVMPlayer::TranscriptFailed);
    tkd_vmp_release(p);
    tkd_vmp_release(q);
    tkd_vmp_release(r);
}

} // namespace

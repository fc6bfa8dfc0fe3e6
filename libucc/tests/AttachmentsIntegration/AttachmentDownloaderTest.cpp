// The attachment downloader against devservice's file storage over TLS: retries on the virtual
// clock with a range request, one copy after a whole-file answer to a range, public links without
// the storage's credentials, targets that never leave their folder, the sender's local copy
// without a connection (which the client's close waits for), public links on another origin read by SID or refused, and one busy
// count per save.
#include "ZAZ/UI/Attachments/AttachmentDownloader.h"
#include "TransferFixture.h"

#include "TestSupport/LogCapture.h"
#include "Utils/SafeFile.h"
#include "Utils/WriteFaults.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Attachments/StorageOrigins.h"
#include "ZAZ/UI/Attachments/UploaderAppData.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cerrno>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TransferTest::pattern;
using TransferTest::readFile;
using TransferTest::sha256Of;
using ZAZ::UI::AttachmentDownloader;
using Entry = AttachmentDownloader::Entry;

// Runs AttachmentDownloader against the fixture's file storage and checks the file on disk, the
// requests the storage saw and what the client was told. A save starts on the UI thread and goes
// on by itself; ended() waits for its result. Retry waits run on a virtual clock, so a test first
// waits until the timer is armed and then advances the time. The storage's fault switches act on
// the next download and have to be set before the attempt that shall meet them. The closing tests
// cover the name and link helpers and the client's table of downloaders.
class AttachmentDownload : public TransferTest::TransferFixture {
protected:
    // Builds the downloader on the UI thread from entries given directly, with no message behind
    // it. The lambda captures by reference, so this relies on run() returning after the lambda has
    // ended.
    AttachmentDownloader::Ptr make(std::vector<Entry> items, std::vector<Entry> quoted = {})
    {
        AttachmentDownloader::Ptr d;
        w.ui.run([&] { d = makeRef<AttachmentDownloader>(nc, nullptr, 0, std::move(items), std::move(quoted)); });
        return d;
    }
    // Returns once saveAS has been called, not when the file is there; follow it with ended() or a
    // wait for the retry timer.
    void save(const AttachmentDownloader::Ptr& d, const std::string& path, int32_t index = 0, bool local = true)
    {
        w.ui.run([&] { d->saveAS(path, index, local); });
    }
    // Cancelled isn't among the states waited for, so a test that aborts has to use settle() and
    // stateOf() instead.
    bool ended(const AttachmentDownloader::Ptr& d)
    {
        const bool done = waitUI([&] {
            auto s = d->state();
            return s == AttachmentDownloader::Finished || s == AttachmentDownloader::DownloadFailed;
        });
        w.ui.run([] {}); // the reporting step has returned
        return done;
    }
    // Reads the state on the UI thread, for looks at a downloader that may still be working. After
    // ended() the tests read state() directly.
    AttachmentDownloader::State stateOf(const AttachmentDownloader::Ptr& d)
    {
        AttachmentDownloader::State s{};
        w.ui.run([&] { s = d->state(); });
        return s;
    }
};

TEST_F(AttachmentDownload, CutBodyRetriesAfterFiveSecondsWithRangeAndEndsEqual)
{
    TestSupport::LogCapture logged;
    // 716803 bytes; the cut at 200000 leaves 516803 for the second attempt.
    const std::string content = pattern(700 * 1024 + 3, 11);
    auto [sid, uri] = store(content);
    s_storage->cutNextDownload(200000);
    auto d = make({{sid, "", "a.bin", "", content.size()}});
    const std::string target = work + "/a.bin.tmp";
    save(d, target);
    ASSERT_TRUE(waitUI([&] { return d->state() == AttachmentDownloader::WaitingRetry; }));
    // The timer must be armed before the clock moves; time advanced earlier wouldn't count towards
    // the 5000 ms wait.
    ASSERT_TRUE(w.clock->waitArmed(5000, 1));
    EXPECT_EQ(client->downloadFailures.load(), 1);
    // 4500 and then 500 ms meet the 5000 ms limit exactly, so a retry that comes early is noticed.
    w.advance(4500);
    EXPECT_EQ(stateOf(d), AttachmentDownloader::WaitingRetry) << "not before 5 s";
    w.advance(500);
    ASSERT_TRUE(ended(d));
    EXPECT_EQ(d->state(), AttachmentDownloader::Finished);
    EXPECT_EQ(sha256Of(readFile(target)), sha256Of(content));
    auto log = requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].target, "/v1/files/" + sid + "/data");
    EXPECT_TRUE(log[0].authorization);
    EXPECT_EQ(log[0].range, "");
    // Offsets count from zero: the bytes 0 to 199999 have arrived, so the range begins at 200000.
    EXPECT_EQ(log[1].range, "bytes=200000-");
    EXPECT_EQ(client->downloadsFinished.load(), 1);
    // Progress counts the whole file, including the 200000 bytes of the first attempt, and not
    // just the part fetched by the retry.
    EXPECT_EQ(client->lastProgress.load(), content.size());
    EXPECT_EQ(client->count("io on"), 1u);
    EXPECT_EQ(client->count("io off"), 1u);
    EXPECT_EQ(logged.lines().find(config.third), std::string::npos) << "the Bearer is never logged";
}

TEST_F(AttachmentDownload, FirstAttemptWritesTheTargetFromItsStart)
{
    const std::string content = pattern(10 * 1024, 22);
    auto [sid, uri] = store(content);
    // The target already holds 4096 bytes of something else. Taking them for a partial download
    // would send "bytes=4096-" and mix two files; the empty range below shows that this doesn't
    // happen.
    const std::string target = file("stale.tmp", pattern(4096, 23));
    auto d = make({{sid, "", "stale", "", content.size()}});
    save(d, target);
    ASSERT_TRUE(ended(d));
    EXPECT_EQ(d->state(), AttachmentDownloader::Finished);
    EXPECT_EQ(readFile(target), content);
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].range, "");
}

// A retry after a failure before any body byte starts the file over: the file being replaced
// is never continued.
TEST_F(AttachmentDownload, ARetryWithoutBodyBytesStartsOverAndLeavesTheReplacedFileAlone)
{
    const std::string content = pattern(12 * 1024, 25);
    auto [sid, uri] = store(content);
    const std::string old = pattern(4096, 26);
    const std::string target = file("replaced.tmp", old);
    s_storage->cutNextDownload(0);
    auto d = make({{sid, "", "replaced", "", content.size()}});
    save(d, target);
    // The armed timer shows that the first attempt has ended, so the target can be looked at
    // between the two attempts.
    ASSERT_TRUE(w.clock->waitArmed(5000, 1));
    EXPECT_EQ(readFile(target), old) << "untouched while the download runs";
    w.advance(5000);
    ASSERT_TRUE(ended(d));
    EXPECT_EQ(d->state(), AttachmentDownloader::Finished);
    EXPECT_EQ(readFile(target), content);
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_EQ(requests()[1].range, "");
}

TEST_F(AttachmentDownload, WholeFileAnsweredToTheRangeGivesOneCopy)
{
    const std::string content = pattern(400 * 1024, 12);
    auto [sid, uri] = store(content);
    s_storage->cutNextDownload(100000);
    // The retry asks for the rest after 100000 bytes but is sent the full 409600. Appending that
    // would give 509600 bytes, so the part received earlier has to be dropped.
    s_storage->answerNextRangeWhole();
    auto d = make({{sid, "", "b.bin", "", content.size()}});
    const std::string target = work + "/b.bin.tmp";
    save(d, target);
    ASSERT_TRUE(w.clock->waitArmed(5000, 1));
    w.advance(5000);
    ASSERT_TRUE(ended(d));
    EXPECT_EQ(d->state(), AttachmentDownloader::Finished);
    EXPECT_EQ(readFile(target).size(), content.size());
    EXPECT_EQ(sha256Of(readFile(target)), sha256Of(content));
}

TEST_F(AttachmentDownload, RepeatedFailuresWithoutBodyBytesBackOffToThirtySeconds)
{
    const std::string content = pattern(64 * 1024, 13);
    auto [sid, uri] = store(content);
    s_storage->cutNextDownload(0);
    auto d = make({{sid, "", "c.bin", "", content.size()}});
    save(d, work + "/c.bin.tmp");
    ASSERT_TRUE(w.clock->waitArmed(5000, 1));
    // The switch covers a single download, so it is set again while the first retry is still
    // waiting. The third attempt meets no cut and completes.
    s_storage->cutNextDownload(0);
    w.advance(5000);
    ASSERT_TRUE(w.clock->waitArmed(30000, 1)) << "no body byte came: the second wait is the long one";
    w.advance(30000);
    ASSERT_TRUE(ended(d));
    EXPECT_EQ(d->state(), AttachmentDownloader::Finished);
    // Two failed attempts are reported one by one, but they belong to one save, so the busy count
    // below still goes up and down once.
    EXPECT_EQ(client->downloadFailures.load(), 2);
    EXPECT_EQ(client->count("io on"), 1u);
    EXPECT_EQ(client->count("io off"), 1u);
}

TEST_F(AttachmentDownload, PublicLinkIsFetchedWithoutAuthorization)
{
    const std::string content = pattern(50 * 1024, 14);
    auto [sid, uri] = store(content);
    // The entry has both a SID and a public link on the storage's own origin. The link is
    // preferred, which shows in the request carrying no credentials.
    auto d = make({{sid, uri, "d.bin", "", content.size()}});
    const std::string target = work + "/d.bin.tmp";
    save(d, target);
    ASSERT_TRUE(ended(d));
    EXPECT_EQ(d->state(), AttachmentDownloader::Finished);
    EXPECT_EQ(readFile(target), content);
    auto log = requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_FALSE(log[0].authorization);
}

TEST_F(AttachmentDownload, RedirectToAnotherOriginCarriesNoAuthorization)
{
    const std::string content = pattern(20 * 1024, 21);
    auto [sid, uri] = store(content);
    // Without a public link the file is asked for by SID, with authorization. The redirect then
    // leads to the second origin, where that header must not follow.
    s_storage->redirectNextDownload();
    auto d = make({{sid, "", "r.bin", "", content.size()}});
    const std::string target = work + "/r.bin.tmp";
    save(d, target);
    ASSERT_TRUE(ended(d));
    EXPECT_EQ(d->state(), AttachmentDownloader::Finished);
    EXPECT_EQ(readFile(target), content);
    auto log = requests();
    // Both requests belong to one attempt: the clock is never advanced here, so the redirect is
    // followed without a retry wait.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].origin, 0);
    EXPECT_TRUE(log[0].authorization);
    EXPECT_EQ(log[1].origin, 1);
    EXPECT_FALSE(log[1].authorization);
}

TEST_F(AttachmentDownload, PublicLinksElsewhereThanTheStorageAreNeverFetched)
{
    const std::string content = pattern(30 * 1024, 16);
    auto [sid, uri] = store(content);
    EXPECT_TRUE(ZAZ::UI::StorageOrigins::contains(uri)) << "the announced storage is an origin of the process";
    const std::string elsewhere = s_storage->otherOrigin() + uri.substr(uri.find('/', std::string("https://").size()));
    ASSERT_FALSE(ZAZ::UI::StorageOrigins::contains(elsewhere));
    const struct {
        const char* name;
        std::string sid;
        AttachmentDownloader::State state;
        size_t storageRequests; // by SID, with the storage's credentials
    } cases[] = {
        {"with its SID: read from the storage", sid, AttachmentDownloader::Finished, 1},
        {"without a SID: refused", "", AttachmentDownloader::DownloadFailed, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves the start of the log up, so that requests() leaves out what earlier cases sent;
        // the second case expects none at all.
        logStart = s_storage->requests().size();
        auto d = make({{c.sid, elsewhere, "o.bin", "", content.size()}});
        // Each case has its own target, or the file saved by the first would make the check for
        // the second one's absence fail.
        const std::string target = work + "/o" + std::to_string(++n) + ".bin";
        save(d, target);
        ASSERT_TRUE(ended(d));
        EXPECT_EQ(d->state(), c.state);
        EXPECT_EQ(std::filesystem::exists(target), c.state == AttachmentDownloader::Finished);
        auto log = requests();
        ASSERT_EQ(log.size(), c.storageRequests);
        for (const auto& r : log) {
            EXPECT_EQ(r.origin, 0);
            EXPECT_TRUE(r.authorization);
        }
    }
}

TEST_F(AttachmentDownload, PublicLinkLongerThanAnnouncedWritesNoMore)
{
    const std::string content = pattern(80 * 1024, 15);
    auto [sid, uri] = store(content);
    // 1000 bytes are announced for a body of 81920. The announced size is a limit on what is
    // written, and going past it ends the save as failed.
    auto d = make({{sid, uri, "e.bin", "", 1000}});
    const std::string target = work + "/e.bin.tmp";
    save(d, target);
    ASSERT_TRUE(ended(d));
    EXPECT_EQ(d->state(), AttachmentDownloader::DownloadFailed);
    EXPECT_LE(d->bytesInFile, 1000u);
    EXPECT_FALSE(std::filesystem::exists(target)) << "a failed save leaves the target untouched";
    EXPECT_EQ(client->count("io off"), 1u);
}

TEST_F(AttachmentDownload, PlainHttpPublicLinkIsRefusedBeforeAnyRequest)
{
    TestSupport::LogCapture log;
    // With no SID there is nothing to fall back to, so refusing the link has to end the save.
    auto d = make({{"", "http://127.0.0.1:1/x", "f.bin", "", 10}});
    save(d, work + "/f.bin.tmp");
    // The end comes without moving the clock: a refused link goes straight to DownloadFailed, with
    // no wait for a retry.
    ASSERT_TRUE(ended(d));
    EXPECT_EQ(d->state(), AttachmentDownloader::DownloadFailed);
    EXPECT_TRUE(requests().empty());
    EXPECT_FALSE(std::filesystem::exists(work + "/f.bin.tmp"));
}

TEST_F(AttachmentDownload, TargetsNeverLeaveTheirFolder)
{
    TestSupport::LogCapture log;
    const std::string content = pattern(1000, 16);
    auto [sid, uri] = store(content);
    const std::string folder = work + "/inbox";
    std::filesystem::create_directories(folder);

    // A name from the meta is made safe before it is joined.
    auto named = make({{sid, "", "../../x", "", content.size()}});
    // The folder is used when the save gets an empty path, and it has to be set before the save
    // starts.
    w.ui.run([&] { named->defaultDirectory = folder; });
    save(named, "");
    ASSERT_TRUE(ended(named));
    EXPECT_EQ(named->state(), AttachmentDownloader::Finished);
    EXPECT_FALSE(std::filesystem::exists(work + "/x"));
    EXPECT_FALSE(std::filesystem::exists(s_dir + "/x"));
    // Each slash turns into an underscore and the dots stay: "../../x" becomes ".._.._x", a plain
    // name inside the folder.
    EXPECT_EQ(readFile(folder + "/.._.._x"), content);

    // A SID goes into the URL as one segment: the storage finds no such file.
    auto bySid = make({{"../x", "", "y", "", 10}});
    save(bySid, folder + "/y.tmp");
    // A file the storage doesn't have is a final failure too; no retry timer has to be advanced.
    ASSERT_TRUE(ended(bySid));
    EXPECT_EQ(bySid->state(), AttachmentDownloader::DownloadFailed);
    auto logged = requests();
    ASSERT_EQ(logged.size(), 2u);
    // The slash is sent as %2F, so "../x" can't climb out of /v1/files/ as a path.
    EXPECT_EQ(logged[1].target, "/v1/files/..%2Fx/data");

    // Without a path or a folder the save fails instead of writing somewhere.
    auto nowhere = make({{sid, "", "z", "", content.size()}});
    save(nowhere, "");
    ASSERT_TRUE(ended(nowhere));
    EXPECT_EQ(nowhere->state(), AttachmentDownloader::DownloadFailed);
    // Still the two requests from above: with nowhere to write, the save fails before it asks the
    // storage, although its SID is valid.
    EXPECT_EQ(requests().size(), 2u);
}

TEST_F(AttachmentDownload, OwnAttachmentIsCopiedLocallyWithoutConnection)
{
    const std::string content = pattern(30 * 1024, 17);
    const std::string local = file("mine.bin", content);
    // The storage doesn't know this SID, so a save that went there would fail; Finished can come
    // from the local copy alone.
    auto d = make({{"no-such-sid", "", "mine.bin", local, content.size()}});
    const std::string target = work + "/copy.bin.tmp";
    save(d, target);
    ASSERT_TRUE(ended(d));
    EXPECT_EQ(d->state(), AttachmentDownloader::Finished);
    EXPECT_EQ(readFile(target), content);
    EXPECT_TRUE(requests().empty());
    // A local copy is reported to the client as a finished download, just like one from the
    // storage.
    EXPECT_EQ(client->downloadsFinished.load(), 1);
}

// The client's close waits for a local copy still running, and the copy's reference goes through
// the loop: the copy never ends on a world already gone (the downloader's last reference is the
// copy's own here).
TEST_F(AttachmentDownload, CloseWaitsForALocalCopyThatHoldsTheLastReference)
{
    // 48 MiB, so that the copy can still be running when the close begins; a small file could be
    // done before and leave nothing to wait for.
    const std::string content = pattern(48 * 1024 * 1024, 27);
    const std::string local = file("large.bin", content);
    auto d = make({{"no-such-sid", "", "large.bin", local, content.size()}});
    const std::string target = work + "/large.bin.tmp";
    save(d, target);
    // Dropped at once, without waiting for a result; from here on the test can't ask the
    // downloader anything and judges by the file.
    d = nullptr;
    w.ui.run([&] { client->shutdown(); });
    EXPECT_EQ(readFile(target).size(), content.size()) << "the copy ended before the close returned";
    EXPECT_TRUE(requests().empty());
}

// "Save as" onto a name where someone planted links (the target itself and its old fixed
// temporary name): the files they point at keep their bytes, by download and by local copy.
TEST_F(AttachmentDownload, SaveThroughPlantedLinksLeavesTheirFilesUntouched)
{
    const std::string content = pattern(40 * 1024, 24);
    auto [sid, uri] = store(content);
    const std::string local = file("own.bin", content);
    // An empty local path makes the first case download; the second finds its own file and copies
    // it.
    const std::pair<const char*, std::string> cases[] = {{"download", ""}, {"local copy", local}};
    int n = 0;
    for (const auto& [how, localPath] : cases) {
        const std::string victim = file("victim" + std::to_string(n) + ".bin", "keep me");
        const std::string other = file("other" + std::to_string(n) + ".bin", "keep me too");
        const std::string target = work + "/saved" + std::to_string(n++) + ".bin";
        // Opening the target for writing would follow this link and overwrite the victim. Putting
        // a finished file in place by name replaces the link itself, which is why the target is no
        // symlink afterwards.
        ASSERT_EQ(::symlink(victim.c_str(), target.c_str()), 0);
        ASSERT_EQ(::symlink(other.c_str(), (target + ".part").c_str()), 0);
        auto d = make({{sid, "", "saved.bin", localPath, content.size()}});
        save(d, target);
        ASSERT_TRUE(ended(d)) << how;
        EXPECT_EQ(d->state(), AttachmentDownloader::Finished) << how;
        EXPECT_EQ(readFile(victim), "keep me") << how;
        EXPECT_EQ(readFile(other), "keep me too") << how;
        EXPECT_FALSE(std::filesystem::is_symlink(target)) << how;
        EXPECT_EQ(readFile(target), content) << how;
        // rfind with position 0 can match at the start of the name alone, so this tests whether
        // the name begins with ".tk-", the prefix of the temporaries.
        for (const auto& e : std::filesystem::directory_iterator(work))
            EXPECT_NE(e.path().filename().string().rfind(".tk-", 0), 0u) << how << ": a temporary stayed";
    }
}

TEST_F(AttachmentDownload, MissingLocalCopyFallsBackToTheStorage)
{
    const std::string content = pattern(2000, 18);
    auto [sid, uri] = store(content);
    // The local path names a file that was never created, while the SID is valid, so one request
    // to the storage completes the save.
    auto d = make({{sid, "", "gone.bin", work + "/gone.bin", content.size()}});
    const std::string target = work + "/gone.bin.tmp";
    save(d, target);
    ASSERT_TRUE(ended(d));
    EXPECT_EQ(d->state(), AttachmentDownloader::Finished);
    EXPECT_EQ(readFile(target), content);
    EXPECT_EQ(requests().size(), 1u);
}

// A local copy that throws (here: at the sync of its file) is logged with the exception's text,
// "UNKNOWN" for one without text, leaves no temporary, and the save goes on from the storage.
TEST_F(AttachmentDownload, ALocalCopyThatThrowsFallsBackToTheStorage)
{
    const std::string content = pattern(2500, 33);
    auto [sid, uri] = store(content);
    const std::string own = file("thrown.bin", content);
    const struct {
        const char* name;
        std::string what;
        std::string shown;
    } cases[] = {{"with-text", "sync refused", "sync refused"}, {"without-text", "", "UNKNOWN"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::LogCapture logged;
        const std::string target = work + "/" + c.name + ".bin.tmp";
        std::atomic<int> thrown{0};
        // fetch_add returns the count before the call: 0 at the sync of the local copy, which
        // throws, and 1 at the sync of the download, which passes. That is why the counter ends at
        // 2.
        Utils::SafeFile::setSyncHook([&](const std::string& t) {
            if (t == target && thrown.fetch_add(1) == 0) throw std::runtime_error(c.what);
        });
        markRequests();
        auto d = make({{sid, "", "thrown.bin", own, content.size()}});
        save(d, target);
        const bool done = ended(d);
        // Taken out before the assertion that may leave the test, since the hook refers to locals
        // of this loop pass.
        Utils::SafeFile::setSyncHook(nullptr);
        ASSERT_TRUE(done) << "the save went nowhere after the copy threw";
        EXPECT_EQ(thrown.load(), 2) << "copied once, then downloaded";
        EXPECT_EQ(d->state(), AttachmentDownloader::Finished);
        EXPECT_EQ(readFile(target), content);
        EXPECT_EQ(requests().size(), 1u);
        EXPECT_EQ(logged.count(Log::FLT, "Failed copy file [" + own + "] => [" + target + "]: " + c.shown), 1u);
        for (const auto& e : std::filesystem::directory_iterator(work))
            EXPECT_NE(e.path().filename().string().rfind(".tk-", 0), 0u) << "a temporary stayed";
    }
}

// A target folder that takes no writes (a full disk, a quota): the download fails, the file
// being replaced stays as it was, and the person is told once which file could not be saved and
// why, whether the bytes came from the storage or from the sender's own copy.
TEST_F(AttachmentDownload, AFailedWriteOfTheTargetIsToldOnce)
{
    const std::string content = pattern(3000, 31);
    auto [sid, uri] = store(content);
    const std::string own = file("own.bin", content);
    const struct {
        const char* name;
        int error;
        std::string local;
    } cases[] = {{"storage-full", ENOSPC, ""}, {"storage-quota", EDQUOT, ""}, {"own-copy-full", ENOSPC, own}};
    // One instance serves the whole process, so each case clears what an earlier one may have left
    // and takes its listener out at the end.
    Utils::WriteFaults& faults = Utils::WriteFaults::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        faults.clear();
        std::vector<Utils::WriteFaults::Fault> told;
        faults.setListener([&](const Utils::WriteFaults::Fault& f) { told.push_back(f); });
        const std::string folder = work + "/" + c.name;
        const std::string target = folder + "/x.bin";
        std::filesystem::create_directories(folder);
        // The older file is put in place before writes under this folder begin to fail; it is what
        // must survive.
        file(std::string(c.name) + "/x.bin", "older");
        // The failure is limited to this case's folder, so the storage and the sender's own file,
        // which lie outside it, aren't affected.
        Utils::SafeFile::failWritesUnder(folder, c.error);
        auto d = make({{sid, "", "x.bin", c.local, content.size()}});
        save(d, target);
        ASSERT_TRUE(ended(d));
        Utils::SafeFile::failWritesUnder({}, 0);
        EXPECT_EQ(d->state(), AttachmentDownloader::DownloadFailed);
        EXPECT_EQ(readFile(target), "older");
        // In "own-copy-full" the entry has a valid SID as well as a local file; even with two
        // possible sources the person hears of the failure once.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].store, "the file (" + target + ")");
        EXPECT_EQ(told[0].store, AttachmentDownloader::storeName(target));
        EXPECT_EQ(told[0].error, c.error);
        EXPECT_EQ(told[0].kind, Utils::WriteFaults::Kind::File);
        // A failed file is told to the listener but not kept in the list of faults.
        EXPECT_TRUE(faults.faults().empty());
        faults.setListener(nullptr);
    }
}

TEST_F(AttachmentDownload, CancelWhileWaitingStopsTheTimerDeletesThePartAndLowersTheCountOnce)
{
    const std::string content = pattern(300 * 1024, 19);
    auto [sid, uri] = store(content);
    s_storage->cutNextDownload(100000);
    auto d = make({{sid, "", "g.bin", "", content.size()}});
    const std::string target = work + "/g.bin.tmp";
    save(d, target);
    // At this point 100000 bytes have arrived and the retry is pending, so the cancel has both a
    // partial file and a timer to deal with.
    ASSERT_TRUE(w.clock->waitArmed(5000, 1));
    w.ui.run([&] { d->abort(); });
    w.settle();
    EXPECT_EQ(stateOf(d), AttachmentDownloader::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(target));
    // 30 s covers the short retry wait of 5 s as well as the long one, so a timer left behind
    // would show up as a second request.
    w.advance(30000);
    EXPECT_EQ(requests().size(), 1u) << "no retry after the cancel";
    EXPECT_EQ(client->count("io on"), 1u);
    EXPECT_EQ(client->count("io off"), 1u);
    w.ui.run([&] { d->saveAS(target, 0, true); });
    EXPECT_EQ(stateOf(d), AttachmentDownloader::Cancelled) << "a final state refuses a new save";
}

TEST_F(AttachmentDownload, QuotedIndexAddressesTheQuotedList)
{
    const std::string content = pattern(500, 20);
    auto [sid, uri] = store(content);
    auto d = make({{"own", "", "own", "", 1}},
                  {{"q0", "", "q0", "", 1}, {"q1", "", "q1", "", 1}, {sid, "", "q2", "", content.size()}});
    const std::string target = work + "/q2.tmp";
    // Index 2 of the quoted list is the one entry with a SID the storage knows. Index 2 of the own
    // list doesn't exist, and the neighbours q0 and q1 would fail, so a wrong offset can't pass.
    save(d, target, AttachmentDownloader::kQuotedBase + 2);
    ASSERT_TRUE(ended(d));
    EXPECT_EQ(d->state(), AttachmentDownloader::Finished);
    EXPECT_EQ(readFile(target), content);
    EXPECT_EQ(d->expectedBytes(), content.size());
}

TEST_F(AttachmentDownload, EntriesComeFromTheMessageMetaAndTheSendersCopies)
{
    ZAZ::UI::AMessage::Ptr message;
    AttachmentDownloader::Ptr d;
    w.ui.run([&] {
        message = makeRef<ZAZ::UI::AMessage>(uint64_t{0x6000000100000002ull});
        // The top level of the meta is itself the first attachment, and "items" holds the further
        // ones: "one" gets index 0 and "two" index 1.
        message->meta = R"({"type":"attachment","atype":"file","status":"ready","name":"one","size":11,"sid":"s1",)"
                        R"("items":[{"status":"ready","name":"two","size":22,"sid":"s2","publishURI":"https://p/2"}]})";
        auto data = std::make_unique<ZAZ::UI::UploaderAppData>();
        // Matched to the entries by position. The first string of a pair becomes localPath;
        // "/tmp/two.png", the second, isn't used for it.
        data->paths = {{"/tmp/one", ""}, {"/tmp/two", "/tmp/two.png"}};
        message->uploaderData = std::move(data);
        d = makeRef<AttachmentDownloader>(nc, message.get(), 1);
    });
    const Entry* one = d->entryAt(0);
    const Entry* two = d->entryAt(1);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->sid, "s1");
    EXPECT_EQ(one->size, 11u);
    EXPECT_EQ(one->localPath, "/tmp/one");
    EXPECT_EQ(two->publishURI, "https://p/2");
    EXPECT_EQ(two->localPath, "/tmp/two");
    // An index past the end gives null, so callers have to check before they use the entry.
    EXPECT_EQ(d->entryAt(2), nullptr);
    EXPECT_EQ(d->messageTS(), 0x6000000100000002ull);
    // Both references are dropped on the UI thread, where the objects were made, the downloader
    // before its message.
    w.ui.run([&] {
        d = nullptr;
        message = nullptr;
    });
}

TEST(AttachmentDownloaderNames, SafeFileNamesAndPublicLinks)
{
    // A name made up of dots alone, "." or "..", is replaced by "_" as a whole, while dots inside
    // a name stay. Separators and control characters, 0x7f among them, become one underscore each.
    struct Name {
        const char* in;
        const char* out;
    } names[] = {
        {"report.pdf", "report.pdf"}, {"../../x", ".._.._x"},    {"a/b\\c", "a_b_c"},    {"..", "_"},      {".", "_"},
        {"", "attachment"},           {"tab\there", "tab_here"}, {"nl\nx\x7f", "nl_x_"}, {"a..b", "a..b"},
    };
    for (const Name& n : names) EXPECT_EQ(AttachmentDownloader::safeFileName(n.in), n.out) << n.in;
    // Names too long for a folder keep their extension and whole UTF-8 characters.
    const std::string e = "\xC3\xA9"; // two bytes
    // The limit is 255 bytes with the extension: 296 letters and ".pdf" are cut to 251 + 4, and
    // ".docx" leaves 250. A tail of 21 bytes, the dot and twenty letters, isn't kept as an
    // extension, so that name is simply cut at 255.
    struct Long {
        std::string in;
        std::string out;
    } longNames[] = {
        {std::string(255, 'a'), std::string(255, 'a')},
        {std::string(296, 'a') + ".pdf", std::string(251, 'a') + ".pdf"},
        {std::string(4995, 'b') + ".docx", std::string(250, 'b') + ".docx"},
        {std::string(300, 'c'), std::string(255, 'c')},
        {"xx" +
             [&] {
                 std::string r;
                 for (int i = 0; i < 200; ++i) r += e;
                 return r;
             }() +
             ".txt",
         "xx" +
             [&] {
                 // 2 + 124 * 2 + 4 = 254 bytes. One more character would make 256, and half of one
                 // would be broken UTF-8, so a byte of the limit stays unused.
                 std::string r;
                 for (int i = 0; i < 124; ++i) r += e;
                 return r;
             }() +
             ".txt"},
        {std::string(290, 'd') + "." + std::string(20, 'e'), std::string(255, 'd')},
        {std::string(300, 'f') + "/../" + std::string(10, 'g') + ".png", std::string(251, 'f') + ".png"},
    };
    for (const Long& n : longNames) {
        const std::string out = AttachmentDownloader::safeFileName(n.in);
        EXPECT_LE(out.size(), 255u);
        EXPECT_EQ(out, n.out) << n.in.size() << " bytes";
    }
    // Only the last part of the path is shortened; the folder stays as it is and doesn't count
    // towards the 255 bytes.
    EXPECT_EQ(AttachmentDownloader::withShortName("/home/u/" + std::string(300, 'h') + ".pdf"),
              "/home/u/" + std::string(251, 'h') + ".pdf");
    EXPECT_EQ(AttachmentDownloader::withShortName("/home/u/short.pdf"), "/home/u/short.pdf");
    struct Uri {
        const char* uri;
        // Lets http through in addition to https; ftp, file and an empty link stay refused with
        // it. The scheme is compared without case, so "HTTPS:" passes.
        bool plain;
        bool allowed;
    } uris[] = {
        {"https://h/x", false, true},
        {"HTTPS://h/x", false, true},
        {"http://h/x", false, false},
        {"http://h/x", true, true},
        {"ftp://h/x", true, false},
        {"file:///etc/passwd", true, false},
        {"", true, false},
    };
    for (const Uri& u : uris)
        EXPECT_EQ(AttachmentDownloader::publicURIAllowed(u.uri, u.plain), u.allowed) << u.uri << " " << u.plain;
}

} // namespace

TEST_F(AttachmentDownload, TheClientKeepsOneDownloadPerMessageAndKind)
{
    ZAZ::UI::AMessage::Ptr message;
    AttachmentDownloader* first = nullptr;
    w.ui.run([&] {
        message = makeRef<ZAZ::UI::AMessage>(uint64_t{0x6000000100000003ull});
        first = client->download(message.get(), 0);
        // A fatal assertion returns from the lambda, so the lines below, which use the pointer,
        // are skipped when it is null.
        ASSERT_NE(first, nullptr) << "the base client makes the downloader";
        EXPECT_EQ(client->download(message.get(), 0), first);
        EXPECT_EQ(client->downloaderFor(message.get(), 0), first);
        EXPECT_EQ(first->messageTS(), message->id());
        // The second argument is part of the key: the same message with 1 in place of 0 gets a
        // downloader of its own, and both exist side by side.
        AttachmentDownloader* other = client->download(message.get(), 1);
        EXPECT_NE(other, first);
        EXPECT_EQ(client->downloaderFor(message.get(), 1), other);
        // Cancelling takes the downloader out of the client's table. first is a plain pointer that
        // holds no reference, so it isn't used after this line.
        first->cancel();
        EXPECT_EQ(client->downloaderFor(message.get(), 0), nullptr);
        message = nullptr;
    });
}

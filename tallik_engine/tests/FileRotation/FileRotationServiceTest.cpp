/*
 * Checks when the rotation service renames a log, which name it picks and which old entries it
 * deletes, all in a temporary folder with a clock the test sets and a pinned time zone. A test
 * adds its rules, calls init, which takes the current day from the clock, and then runs a check.
 * Rotation is finished when checkAll returns, but deletions go to clean-ups that must be joined
 * before the files are looked at. The hooks given with a rule count the rotations and clean-ups.
 */
#include "TKE/FileRotationService.h"

#include "AppTestUtil/EngineTestUtil.h"
#include "DiagTestUtil/DiagFiles.h"
#include "ASIO/Processor.h"
#include "Log/AsyncFileHandler.h"
#include "Log/Log.h"
#include "TestSupport/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <thread>
#include <sstream>

namespace fs = std::filesystem;
using DiagTest::readFile;
using DiagTest::setWritten;
using DiagTest::writeFile;
using TestSupport::waitFor;
using TestUtil::LogCapture;
using TestUtil::TempDir;

namespace {

// Local times of Central Europe.
constexpr int64_t kJan15Noon = 1705316400;          // 2024-01-15 12:00 CET
// 45000 seconds, or 12.5 hours, after the noon above: a new day although far less than 24 hours
// have passed.
constexpr int64_t kJan16AfterMidnight = 1705361400; // 2024-01-16 00:30 CET
constexpr int64_t kMar30Late = 1711837800;          // 2024-03-30 23:30 CET
// Only 10800 seconds, three hours, after the time above, while the wall clock moves four: the hour
// from 02:00 to 03:00 is skipped that night.
constexpr int64_t kMar31AfterChange = 1711848600;   // 2024-03-31 03:30 CEST
// 100 MiB: 100 * 1024 * 1024 bytes.
constexpr uint64_t kLimit = 104857600;

struct FileRotationTest : ::testing::Test {
    void SetUp() override
    {
        // Days and rotated names follow local time, so the zone is fixed for the process: CET,
        // with summer time from the last Sunday of March to the last of October. The old value is
        // copied because setenv may invalidate the string getenv returned, and an unset variable
        // is kept apart from an empty one.
        const char* tz = std::getenv("TZ");
        savedTz = tz ? std::optional<std::string>(tz) : std::nullopt;
        ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        ::tzset();
        LogCapture::get().clear();
        logs = fs::path(dir.path) / "logs";
        fs::create_directories(logs);
        service.clock = [this] { return now.load(); };
    }
    void TearDown() override
    {
        // Clean-ups may still call hooks that use this object's members, so they must end before
        // the fixture is destroyed, and before the zone changes back.
        service.joinCleanups();
        if (savedTz)
            ::setenv("TZ", savedTz->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // The log rule, with counters of its hooks.
    void addLogRule(uint64_t sizeLimit = kLimit)
    {
        service.addRule(
            logs.string(), "tallik-app.log", 604800, sizeLimit, [this] { ++rotations; },
            [this](bool own) {
                ++cleanups;
                ownDeleted = own;
            });
    }
    void check()
    {
        // The check returns while deletions may still run; joining makes the folder's state final
        // for the expectations.
        service.checkAll();
        service.joinCleanups();
    }

    std::optional<std::string> savedTz;
    TempDir dir;
    fs::path logs;
    std::atomic<int64_t> now{kJan15Noon};
    TKE::FileRotationService service;
    // A plain int, as rotations are counted during the check itself; the clean-up counters are
    // atomic because that hook runs on another thread.
    int rotations = 0;
    std::atomic<int> cleanups{0};
    std::atomic<bool> ownDeleted{false};
};

TEST_F(FileRotationTest, RotatesOnlyAFileLargerThanTheLimit)
{
    addLogRule();
    service.init(600000);
    fs::path log = logs / "tallik-app.log";
    writeFile(log, "x");
    // Lengthened without writing the content. Exactly the limit must stay; one byte more rotates.
    fs::resize_file(log, kLimit);
    check();
    EXPECT_TRUE(fs::exists(log));
    EXPECT_EQ(rotations, 0);

    fs::resize_file(log, kLimit + 1);
    check();
    EXPECT_FALSE(fs::exists(log));
    EXPECT_EQ(fs::file_size(logs / "tallik-app_20240115.log"), kLimit + 1);
    EXPECT_EQ(rotations, 1);
    // Counter 0 gave the name without a suffix; the counter now holds the next number to try.
    EXPECT_EQ(service.counter(0), 1);
    EXPECT_TRUE(LogCapture::get().has(Log::INF, "Log has been rotated to \"" +
                                                    (logs / "tallik-app_20240115.log").string() + "\""));
}

TEST_F(FileRotationTest, SkipsRotatedNamesThatExist)
{
    addLogRule(10);
    service.init(600000);
    writeFile(logs / "tallik-app_20240115.log", "older");
    writeFile(logs / "tallik-app.log", "more than ten bytes");
    check();
    EXPECT_EQ(readFile(logs / "tallik-app_20240115.log"), "older");
    EXPECT_EQ(readFile(logs / "tallik-app_20240115_1.log"), "more than ten bytes");
    // Number 0, the plain dated name, was taken and 1 was used, so 2 comes next. The existing file
    // must not be overwritten.
    EXPECT_EQ(service.counter(0), 2);

    writeFile(logs / "tallik-app.log", "again more than ten");
    check();
    EXPECT_EQ(readFile(logs / "tallik-app_20240115_2.log"), "again more than ten");
    EXPECT_EQ(service.counter(0), 3);
}

TEST_F(FileRotationTest, TheSearchForAFreeNameGoesOnUntilOneIsFree)
{
    addLogRule(10);
    service.init(600000);
    writeFile(logs / "tallik-app_20240115.log", "");
    // Together with the plain name this occupies the numbers 0 to 9999, so 10000 is the first free
    // one and the counter ends at 10001.
    for (int i = 1; i < 10000; ++i) writeFile(logs / ("tallik-app_20240115_" + std::to_string(i) + ".log"), "");
    writeFile(logs / "tallik-app.log", "more than ten bytes");
    check();
    EXPECT_EQ(readFile(logs / "tallik-app_20240115_10000.log"), "more than ten bytes");
    EXPECT_EQ(service.counter(0), 10001);
    EXPECT_EQ(rotations, 1);
}

TEST_F(FileRotationTest, TheFirstCheckOfTheDayDoesNotRotateForTheDay)
{
    addLogRule();
    service.init(600000);
    writeFile(logs / "tallik-app.log", "today");
    // An hour later on the same day, with a file far below the limit: neither the day nor the size
    // gives a reason to rotate.
    now = kJan15Noon + 3600;
    check();
    EXPECT_EQ(readFile(logs / "tallik-app.log"), "today");
    EXPECT_EQ(rotations, 0);
}

// A rotation is named for the day it happens on: the first check of a new day rotates under the new
// day's date with counter 0, and that day's size rotations go on from there.
TEST_F(FileRotationTest, ANewDayRotatesUnderTheNewDay)
{
    struct Case {
        const char* name;
        int64_t start;
        int64_t next;
        const char* atChange;
        const char* bySize;
    };
    const Case cases[] = {
        {"midnight", kJan15Noon, kJan16AfterMidnight, "tallik-app_20240116.log", "tallik-app_20240116_1.log"},
        {"summer time", kMar30Late, kMar31AfterChange, "tallik-app_20240331.log", "tallik-app_20240331_1.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(logs);
        fs::create_directories(logs);
        // A service of its own for each case, since the counter and the day start must begin anew.
        TKE::FileRotationService rotation;
        rotation.clock = [this] { return now.load(); };
        rotation.addRule(logs.string(), "tallik-app.log", 604800, 10, nullptr, nullptr);
        // Set before init, which takes the day start from the clock.
        now = c.start;
        rotation.init(600000);
        // Seven bytes, below the limit of 10, so only the change of day can rotate it.
        writeFile(logs / "tallik-app.log", "old day");
        now = c.next;
        rotation.checkAll();
        EXPECT_EQ(readFile(logs / c.atChange), "old day");
        EXPECT_EQ(rotation.counter(0), 1);
        // The day start becomes the time of the check, not midnight.
        EXPECT_EQ(rotation.dayStart(), c.next);

        // 19 bytes, above the limit. A minute later it is still the same day, so the size rotates
        // it, with number 1 after the day's number 0.
        writeFile(logs / "tallik-app.log", "new day, big enough");
        now = c.next + 60;
        rotation.checkAll();
        EXPECT_EQ(readFile(logs / c.bySize), "new day, big enough");
        EXPECT_EQ(rotation.counter(0), 2);
        rotation.joinCleanups();
    }
}

TEST_F(FileRotationTest, DeletesWhatIsAtLeastAsOldAsTheAge)
{
    fs::path tmp = fs::path(dir.path) / "tmp";
    fs::create_directories(tmp / "attachments");
    addLogRule();
    // An empty file name and a size limit of 0 make a rule that only cleans: it rotates nothing
    // and covers files with other endings than .log.
    service.addRule(tmp.string(), "", 86400, 0, nullptr, nullptr);
    service.init(600000);
    struct File {
        fs::path path;
        int64_t age;
        bool stays;
    };
    // Ages stand on both sides of each limit: exactly 604800 or 86400 seconds is deleted, one
    // second less stays. The log rule passes over other endings, including .LOG in capitals, and
    // neither rule goes into subfolders.
    const std::vector<File> files = {
        {logs / "tallik-app_20240101.log", 604800, false},
        {logs / "tallik-app_20240102.log", 604799, true},
        {logs / "notes.txt", 9999999, true},
        {logs / "Upper.LOG", 9999999, true},
        {tmp / "a.png", 86400, false},
        {tmp / "b.bin", 86399, true},
        {tmp / "attachments" / "c.pdf", 9999999, true},
    };
    fs::create_directories(logs / "old");
    writeFile(logs / "old" / "deep.log", "deep");
    setWritten(logs / "old" / "deep.log", now - 9999999);
    for (const File& f : files) {
        writeFile(f.path, "data");
        // Set after the write, which would renew the time.
        setWritten(f.path, now - f.age);
    }
    check();
    for (const File& f : files) EXPECT_EQ(fs::exists(f.path), f.stays) << f.path;
    EXPECT_TRUE(fs::exists(logs / "old" / "deep.log"));
    // One call for the whole clean-up of the log rule, not one per file; the second rule has no
    // hook.
    EXPECT_EQ(cleanups, 1);
    // Only a rotated file was deleted, not the rule's current log, so the hook hears false.
    EXPECT_FALSE(ownDeleted);
}

TEST_F(FileRotationTest, AFolderRuleDeletesOldSubFoldersWholeAndLeavesLinksAlone)
{
    // The crash database's completed reports: one folder per report.
    fs::path completed = fs::path(dir.path) / "completed";
    fs::path outside = fs::path(dir.path) / "outside";
    fs::create_directories(outside);
    writeFile(outside / "keep", "x");
    TKE::FileRotationService::Rule rule;
    rule.folder = completed;
    rule.ageLimit = 2592000;
    // Makes the rule judge the direct subfolders, by their own write time, and delete them with
    // everything inside. The age limit of 2592000 seconds is 30 days.
    rule.folders = true;
    service.addRule(std::move(rule));
    service.init(600000);
    const struct {
        const char* name;
        int64_t age;
        bool stays;
    } reports[] = {{"old", 2592000, false}, {"recent", 2591999, true}};
    for (const auto& r : reports) {
        fs::create_directories(completed / r.name / "attachments");
        writeFile(completed / r.name / "attachments" / "tallik-app.log", "log");
        setWritten(completed / r.name / "attachments" / "tallik-app.log", now - r.age);
        setWritten(completed / r.name / "attachments", now - r.age);
        // The times are set from the inside out and after the files are made, because creating an
        // entry renews the write time of its folder.
        setWritten(completed / r.name, now - r.age);
    }
    fs::create_directory_symlink(outside, completed / "link");
    // Makes the link's target old enough to be deleted if the link were followed; the file in it
    // must survive.
    setWritten(outside, now - 9999999);
    check();
    for (const auto& r : reports) EXPECT_EQ(fs::exists(completed / r.name), r.stays) << r.name;
    EXPECT_TRUE(fs::exists(outside / "keep"));
}

TEST_F(FileRotationTest, AStaleCurrentLogIsDeletedAndLoggingGoesOnInAFreshFile)
{
    fs::path log = logs / "tallik-app.log";
    Log::Logger* logger = Log::Logger::instance();
    Log::AsyncFileHandler* handler = logger->createFileHandler(log.c_str());
    handler->open(log.c_str(), true);
    handler->setMask(Log::INF);
    logger->addHandler(handler);
    LOG_INF("before the clean-up");
    logger->flushHandlers();
    // The log thread must have written the line before the time is set back, or its write would
    // make the file new again.
    ASSERT_TRUE(waitFor([&] { return readFile(log).find("before the clean-up") != std::string::npos; }));
    setWritten(log, now - 604800);

    // The handler still has the deleted file open and would go on writing to it without a name.
    // The hook flushes when its own log is gone, which makes the handler open a new file.
    service.addRule(logs.string(), "tallik-app.log", 604800, kLimit, nullptr, [&](bool own) {
        ownDeleted = own;
        if (own) logger->flushHandlers();
    });
    service.init(600000);
    check();
    EXPECT_TRUE(ownDeleted);
    // The hook had the log thread open a fresh file under the configured name.
    ASSERT_TRUE(waitFor([&] { return fs::exists(log); }));
    LOG_INF("after the clean-up");
    logger->flushHandlers();
    ASSERT_TRUE(waitFor([&] { return readFile(log).find("after the clean-up") != std::string::npos; }));
    EXPECT_EQ(readFile(log).find("before the clean-up"), std::string::npos);
    // The handler stays with the logger after the test, so its mask is emptied to keep later lines
    // out of this temporary folder.
    handler->setMask(0);
}

TEST_F(FileRotationTest, AMissingFolderIsReportedWithoutTheHook)
{
    // A folder not made yet and a file in a folder's place are both reported, at every check.
    writeFile(logs / "file", "x");
    service.addRule((logs / "none").string(), "", 60, 0, nullptr, [this](bool) { ++cleanups; });
    service.addRule((logs / "file").string(), "", 60, 0, nullptr, [this](bool) { ++cleanups; });
    service.init(600000);
    check();
    // The hook belongs to a clean-up that took place; a folder that cannot be listed has none.
    EXPECT_EQ(cleanups, 0);
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "none\" is not a directory"));
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "file\" is not a directory"));
}

// Every rule sizes its folder/file name: a query that fails is a fault, a path not there is none.
TEST_F(FileRotationTest, OnlyAFailingSizeQueryIsAFault)
{
    // The log rule before its file exists, and a clean-only rule whose folder is a link to itself.
    addLogRule();
    fs::path loop = fs::path(dir.path) / "loop";
    // The relative target names the link itself, so resolving it never ends and the system reports
    // too many levels.
    fs::create_directory_symlink("loop", loop);
    service.addRule(loop.string(), "", 60, 0, nullptr, nullptr);
    service.init(600000);
    check();
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "Too many levels of symbolic links"));
    // The log rule's file does not exist yet, and that must not be logged as a fault.
    EXPECT_FALSE(LogCapture::get().has(Log::FLT, "No such file or directory"));
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "loop\" is not a directory"));
}

TEST_F(FileRotationTest, ARotationWithoutANameGivesUp)
{
    // The largest age limit keeps the clean-up from deleting the log under the far-off clock. With
    // a size limit of 1, the ten bytes below ask for a rotation.
    service.addRule(
        logs.string(), "tallik-app.log", std::numeric_limits<uint64_t>::max(), 1, [this] { ++rotations; }, nullptr);
    // A day start that local time cannot express: no rotated name can be formed.
    now = std::numeric_limits<int64_t>::max();
    service.init(600000);
    writeFile(logs / "tallik-app.log", "some bytes");
    check();
    // When no name can be formed, the log stays where it is and the rotation hook is not called.
    EXPECT_EQ(readFile(logs / "tallik-app.log"), "some bytes");
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "no rotated name"));
    EXPECT_EQ(rotations, 0);
}

TEST_F(FileRotationTest, StartChecksOnTheLoopAndStopWaitsForTheCleanUps)
{
    // Declared before the service that uses it, so it is destroyed after it.
    ASIO::Processor loop("ROTATION");
    loop.start();
    TKE::FileRotationService rotation(&loop);
    rotation.clock = [this] { return now.load(); };
    std::atomic<int> done{0};
    rotation.addRule(logs.string(), "tallik-app.log", 604800, 3, nullptr, [&](bool) { ++done; });
    rotation.init(600000);
    // Four bytes, one above the limit of 3, so the first check on the loop rotates the file.
    writeFile(logs / "tallik-app.log", "four");
    rotation.start();
    ASSERT_TRUE(TestUtil::drain(loop));
    rotation.stop();
    EXPECT_EQ(readFile(logs / "tallik-app_20240115.log"), "four");
    // Nothing was joined here, so the finished hook shows that stop() itself waited for the
    // clean-up.
    EXPECT_EQ(done, 1);
    ASSERT_TRUE(TestUtil::drain(loop));
    loop.stop(true);
}

TEST_F(FileRotationTest, SameDayFollowsTheLocalCalendar)
{
    // 12:00 plus 11 hours and 59 minutes is 23:59, still the same day; the next line's 00:30 is
    // not, though only 31 minutes later.
    EXPECT_TRUE(TKE::FileRotationService::isSameDay(kJan15Noon, kJan15Noon + 11 * 3600 + 59 * 60));
    EXPECT_FALSE(TKE::FileRotationService::isSameDay(kJan15Noon, kJan16AfterMidnight));
    // Three hours apart across midnight and the change to summer time: the local date decides, not
    // the time passed.
    EXPECT_FALSE(TKE::FileRotationService::isSameDay(kMar30Late, kMar31AfterChange));
}

} // namespace

// A problem report from the application's reportProblem to the issue tracker over TLS: the day's
// logs zipped and an image uploaded with Basic authorisation, one issue naming both tokens, and
// exactly one result text on the main thread; then the tracker's refusals and the smaller packings.
#include "DiagFixture.h"
#include "DiagTestUtil/DiagFiles.h"

#include "TKE/Archive.h"
#include "TKE/FileRotationService.h"
#include "TKE/ReportProblem/Reporter.h"
#include "TestSupport/WaitFor.h"

#include <minizip/unzip.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <ctime>
#include <random>
#include <set>

namespace fs = std::filesystem;
using DevService::Tracker::IssueKnob;
using DevService::Tracker::UploadKnob;
using DiagTest::readFile;
using DiagTest::setWritten;
using DiagTest::writeFile;

namespace {

// The local date as eight digits, as rotated log names carry it: 5 March 2024 gives 20240305.
std::string date(int64_t t)
{
    std::time_t v = static_cast<std::time_t>(t);
    std::tm tm{};
    ::localtime_r(&v, &tm);
    char buf[16];
    std::strftime(buf, sizeof(buf), "%Y%m%d", &tm);
    return buf;
}

// The same seed gives the same bytes, so a failure can be repeated. Each byte is the low part of
// one generator value; such data hardly compresses, which keeps a zip about as large as its input.
std::string randomBytes(size_t n, uint32_t seed)
{
    std::mt19937 gen(seed);
    std::string out(n, '\0');
    for (auto& c : out) c = static_cast<char>(gen());
    return out;
}

// The entry names of a zip held in memory.
std::vector<std::string> zipNames(const std::string& bytes, const fs::path& scratch)
{
    // zipEntries opens a path, so the bytes are written out first. The file is left in place, and
    // a caller may extract it afterwards.
    writeFile(scratch, bytes);
    std::vector<std::string> names = DiagTest::zipEntries(scratch);
    // Sorted, so that expectations do not depend on the order of packing.
    std::sort(names.begin(), names.end());
    return names;
}

// The application is made but not started in SetUp, so a test can put log files in place before it
// calls start().
struct ReporterEndToEnd : DiagTest::DiagFixture {
    void SetUp() override
    {
        DiagFixture::SetUp();
        app = std::make_unique<DiagTest::MainThreadApp>();
        ASSERT_TRUE(app->setupDataDir(dir.file("data")));
        app->version = Utils::Version(6, 2, 17);
        TKE::Application::osVersion() = Utils::Version(6, 1, 0);
        logs = app->logDir;
        // The real time, as these tests give the reporter no clock: the log names must carry the
        // date it sees itself.
        now = static_cast<int64_t>(std::time(nullptr));
        writeFile(image(), "\x89PNG picture bytes");
    }
    void TearDown() override
    {
        if (app) app->stop();
        app.reset();
        DiagFixture::TearDown();
    }
    fs::path image() const { return fs::path(dir.path) / "shot.png"; }
    // Three files that belong to today's package and one that does not. The last is six days old
    // both by its name and by its write time, so it counts as old whichever of the two is looked
    // at.
    void todaysLogs()
    {
        writeFile(logs / "tallik-app.log", "current log line\n");
        writeFile(logs / ("tallik-app_" + date(now) + ".log"), "rotated once\n");
        writeFile(logs / ("tallik-app_" + date(now) + "_1.log"), "rotated twice\n");
        writeFile(logs / ("tallik-app_" + date(now - 6 * 86400) + ".log"), "last week\n");
        setWritten(logs / ("tallik-app_" + date(now - 6 * 86400) + ".log"), now - 6 * 86400);
    }
    // One report with the logs and the image; its one result.
    std::string reportOnce()
    {
        // Earlier results stay in the vector, so this is the index at which the new report's text
        // will stand.
        size_t before = app->results.size();
        // The quotes and the line break in the description must survive the JSON encoding of the
        // issue.
        app->reportProblem("Ann <ann@example.test>", "It \"broke\"\nagain", image().string(), true);
        EXPECT_TRUE(app->waitResults(before + 1));
        // On a timeout an empty text is returned instead of reading past the end.
        return app->results.size() > before ? app->results[before] : std::string();
    }
    // Waits until the tracker saw this many uploads and ended every request it saw.
    bool settled(size_t uploads)
    {
        return TestSupport::waitFor([&] {
            auto log = tracker->requestLog();
            size_t seen = static_cast<size_t>(std::count(log.begin(), log.end(), "POST /uploads.json"));
            // The number of uploads alone is not enough, as a logged request may still be running;
            // the ended requests must also match the whole log.
            return seen >= uploads && tracker->requestsEnded() == log.size();
        });
    }
    std::string uploadedZip()
    {
        // A zip with entries starts with the letters PK and the test image does not. The first
        // match is returned, so this serves only while one zip has been uploaded; without one the
        // result is empty.
        for (const auto& up : tracker->uploads()) {
            if (up.bytes.rfind("PK", 0) == 0) return up.bytes;
        }
        return std::string();
    }

    std::unique_ptr<DiagTest::MainThreadApp> app;
    fs::path logs;
    int64_t now = 0;
};

TEST_F(ReporterEndToEnd, ALogsAndImageReportBecomesOneIssue)
{
    todaysLogs();
    app->start();
    // A fresh tracker gives its first issue the id 57 and the next one 58, so the number also
    // shows that no issue came before.
    EXPECT_EQ(reportOnce(), "The issue has been reported. Issue ID: 57");
    EXPECT_TRUE(app->resultsOnMain);
    // The zip is built in the log folder as a temporary file and must be gone once the result has
    // been shown.
    EXPECT_FALSE(fs::exists(logs / "Logs.zip"));

    auto uploads = tracker->uploads();
    ASSERT_EQ(uploads.size(), 2u);
    for (const auto& up : uploads)
        EXPECT_EQ(up.authorization,
                  DevService::Tracker::basicAuthorization(tracker->settings().user, tracker->settings().key));
    // The zip and the image may arrive in either order, so contents, tokens and names are compared
    // as sets.
    std::set<std::string> bytes{uploads[0].bytes, uploads[1].bytes};
    EXPECT_EQ(bytes.count("\x89PNG picture bytes"), 1u);
    EXPECT_EQ(zipNames(uploadedZip(), fs::path(dir.path) / "got.zip"),
              (std::vector<std::string>{"tallik-app.log", "tallik-app_" + date(now) + ".log",
                                        "tallik-app_" + date(now) + "_1.log"}));

    auto issues = tracker->issues();
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].id, 57);
    auto body = nlohmann::json::parse(issues[0].body);
    const auto& issue = body["issue"];
    EXPECT_EQ(issue["subject"], "User report: Tallik 6.2.17 win-6.1.0");
    // The contact and installation lines end in CR LF while the user's own line break stays a
    // plain LF. The installation ID is empty in this run, but its line is still there.
    EXPECT_EQ(issue["description"], "Contact: Ann <ann@example.test>\r\nInstallation ID: \r\nIt \"broke\"\nagain");
    ASSERT_EQ(issue["uploads"].size(), 2u);
    std::set<std::string> tokens{issue["uploads"][0]["token"], issue["uploads"][1]["token"]};
    EXPECT_EQ(tokens, (std::set<std::string>{uploads[0].token, uploads[1].token}));
    std::set<std::string> names{issue["uploads"][0]["filename"], issue["uploads"][1]["filename"]};
    EXPECT_EQ(names, (std::set<std::string>{"Logs.zip", "shot.png"}));
    EXPECT_EQ(issue["uploads"][0]["content_type"], "application/octet-stream");
}

// Every refusal ends the report with one text and no issue; a later report is accepted again.
TEST_F(ReporterEndToEnd, RefusalsEndTheReportOnce)
{
    // The knob sets up one refusal. An empty expectedPart means that the case asks only for some
    // failure text, without fixing its wording.
    struct Case {
        const char* name;
        std::function<void(DevService::Tracker::IssueTracker&)> knob;
        std::string expectedPart;
    };
    const std::vector<Case> cases = {
        {"413", [](auto& t) { t.setNextUpload(UploadKnob::Refuse413AfterBody); }, "413"},
        {"no token", [](auto& t) { t.setNextUpload(UploadKnob::UploadNoToken); }, "Couldn't get upload token"},
        {"not JSON", [](auto& t) { t.setNextUpload(UploadKnob::NotJson); }, "Couldn't get upload token"},
        {"422", [](auto& t) { t.setNextIssue(IssueKnob::Status422); }, "422"},
        {"drop mid-body", [](auto& t) { t.setNextUpload(UploadKnob::CloseMidBody); }, ""},
        {"head then drop", [](auto& t) { t.setNextUpload(UploadKnob::HeadThenDrop); }, ""},
        {"silence", [](auto& t) { t.setNextUpload(UploadKnob::Silence); }, ""},
        {"500", [](auto& t) { t.setNextIssue(IssueKnob::Status500); }, "500"},
    };
    todaysLogs();
    app->start();
    // The silent tracker is given up on after this.
    TKE::ReportProblem::Reporter::instance()->ioTimeoutSec = 1;
    // A report makes two uploads, the zip and the image, so the eight cases wait for 0, 2, 4 and
    // so on up to 14 uploads before they set their knob.
    size_t reports = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The detached upload of the last report must not meet this case's knob.
        ASSERT_TRUE(settled(2 * reports++));
        // Compared as a count, because the tracker keeps its issues for the whole test.
        size_t issuesBefore = tracker->issues().size();
        c.knob(*tracker);
        std::string result = reportOnce();
        // Searching backwards from position 0 tests only the start of the text, so npos means that
        // it does not begin like a success.
        EXPECT_EQ(result.rfind("The issue has been reported.", 0), std::string::npos) << result;
        EXPECT_FALSE(result.empty());
        if (!c.expectedPart.empty()) {
            EXPECT_NE(result.find(c.expectedPart), std::string::npos) << result;
        }
        EXPECT_EQ(tracker->issues().size(), issuesBefore);
        EXPECT_FALSE(fs::exists(logs / "Logs.zip"));
    }
    // No late outcome of a detached upload reaches the next report.
    EXPECT_EQ(reportOnce().rfind("The issue has been reported. Issue ID: ", 0), 0u);
    // Eight refused reports and the accepted one make nine texts; a second text from one of them
    // would show here as a tenth.
    EXPECT_EQ(app->results.size(), cases.size() + 1);
}

TEST_F(ReporterEndToEnd, ASecondReportMeanwhileIsRefusedAndTheFirstEnds)
{
    todaysLogs();
    app->start();
    // The two calls follow each other without pumping the main queue in between, so the second
    // meets the first still running.
    app->reportProblem("a", "first", image().string(), true);
    // With logs too: the dropped attachment leaves the running report's zip alone.
    app->reportProblem("b", "second", "", true);
    ASSERT_TRUE(app->waitResults(2));
    std::vector<std::string> results = app->results;
    // The refusal and the success may come in either order; sorted, the text starting with C
    // stands before the one starting with T.
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results, (std::vector<std::string>{"Couldn't send a report. Problem report is already processing",
                                                 "The issue has been reported. Issue ID: 57"}));
    EXPECT_FALSE(fs::exists(logs / "Logs.zip"));
}

// reportOnce asks for logs here too; with none in the folder the report goes on without a zip
// instead of failing.
TEST_F(ReporterEndToEnd, WithoutLogsTheIssueGoesWithTheImageOnly)
{
    app->start();
    EXPECT_EQ(reportOnce(), "The issue has been reported. Issue ID: 57");
    auto issues = tracker->issues();
    ASSERT_EQ(issues.size(), 1u);
    ASSERT_EQ(issues[0].uploads.size(), 1u);
    EXPECT_EQ(issues[0].uploads[0].bytes, "\x89PNG picture bytes");
}

// Too large a zip of the day: the current log alone, then the second half of it.
TEST_F(ReporterEndToEnd, LargeLogsArePackedSmaller)
{
    app->start();
    writeFile(logs / "tallik-app.log", "current only\n");
    // 21,000,000 random bytes stay too large when zipped, so the rotated file is dropped and the
    // 13 bytes of the current log go alone.
    writeFile(logs / ("tallik-app_" + date(now) + ".log"), randomBytes(21000000, 1));
    app->reportProblem("", "mode one", "", true);
    ASSERT_TRUE(app->waitResults(1));
    EXPECT_EQ(app->results[0], "The issue has been reported. Issue ID: 57");
    EXPECT_EQ(zipNames(uploadedZip(), fs::path(dir.path) / "one.zip"), std::vector<std::string>{"tallik-app.log"});

    fs::remove(logs / ("tallik-app_" + date(now) + ".log"));
    // Now the current log is too large by itself at 24,000,000 bytes, and no smaller set of files
    // is left; its second half of 12,000,000 bytes fits.
    std::string big = randomBytes(24000000, 2);
    writeFile(logs / "tallik-app.log", big);
    app->reportProblem("", "mode two", "", true);
    ASSERT_TRUE(app->waitResults(2));
    EXPECT_EQ(app->results[1], "The issue has been reported. Issue ID: 58");
    auto issues = tracker->issues();
    ASSERT_EQ(issues.size(), 2u);
    // Taken from the second issue itself, since uploadedZip would return the first report's zip.
    ASSERT_EQ(issues[1].uploads.size(), 1u);
    fs::path got = fs::path(dir.path) / "two.zip";
    EXPECT_EQ(zipNames(issues[1].uploads[0].bytes, got), std::vector<std::string>{"tallik-app_half.log"});
    ASSERT_TRUE(TKE::Archive::extract(got, fs::path(dir.path) / "two"));
    // The half must start at byte 12,000,000 and run to the end, so the newest lines are the ones
    // kept.
    EXPECT_EQ(readFile(fs::path(dir.path) / "two" / "tallik-app_half.log"), big.substr(big.size() / 2));
    // The half log is a temporary file like the zip, and both must be gone.
    EXPECT_FALSE(fs::exists(logs / "tallik-app_half.log"));
    EXPECT_FALSE(fs::exists(logs / "Logs.zip"));
}

} // namespace

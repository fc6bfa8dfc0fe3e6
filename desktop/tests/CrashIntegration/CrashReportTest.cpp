/*
 * Crashes a helper program on purpose and follows the report from the program's handler to a crash
 * service that runs inside the test. run() starts the helper, collects its output and waits until
 * the handler is done; only then are the service's reports and the pending and completed
 * directories looked at. Dump takes the uploaded dump apart for the checks. One test needs no
 * helper and checks how a log attachment is shortened.
 */
#include "CrashReporter.h"

#include "Crash/Database.h"
#include "Crash/DumpFormat.h"
#include "DesktopTest/Child.h"
#include "DesktopTest/FileWait.h"
#include "DevService/Crash/Module.h"
#include "DevService/Server.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/prctl.h>

namespace fs = std::filesystem;
using DesktopTest::Child;

namespace {

const std::string kToken(64, 'c');

// The sections of a dump, by type (the last of each type).
struct Dump {
    // Reads a header of 16 bytes, with the version at 8 and the section count at 12, then sections
    // with a 16 byte head: type at 0, payload length as two 32-bit halves at 8 and 12. A 24 byte
    // payload thus moves on by 40. On a wrong magic or a section that runs past the end it returns
    // early and complete stays false.
    explicit Dump(const std::string& bytes)
    {
        if (bytes.size() < 16 || bytes.compare(0, 8, std::string(Crash::DumpFormat::kMagic, 8)) != 0) return;
        version = u32(bytes, 8);
        uint32_t count = u32(bytes, 12);
        size_t at = 16;
        for (uint32_t i = 0; i < count && at + 16 <= bytes.size(); ++i) {
            uint32_t type = u32(bytes, at);
            uint64_t len = u32(bytes, at + 8) | (uint64_t{u32(bytes, at + 12)} << 32);
            if (at + 16 + len > bytes.size()) return;
            sections[type] = bytes.substr(at + 16, len);
            // The count is still zero at a type's first section, so firsts is set once while
            // sections is overwritten by each later one.
            if (!counts[type]++) firsts[type] = sections[type];
            at += 16 + len;
        }
        complete = at == bytes.size();
    }
    // Low byte first: 0b 00 00 00 gives 11. The cast keeps a byte such as ff from being
    // sign-extended over the higher bits. Needs four bytes at the offset.
    static uint32_t u32(const std::string& b, size_t at)
    {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
        return v;
    }
    uint32_t version = 0;
    bool complete = false;
    std::map<uint32_t, std::string> sections;
    std::map<uint32_t, std::string> firsts; // the first of each type
    std::map<uint32_t, int> counts;
};

class CrashReports : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(serviceDir.empty() || dataDir.empty());
        DevService::Server::Options o;
        o.dataDir = serviceDir;
        server = std::make_unique<DevService::Server>(o);
        DevService::Crash::Settings s;
        s.port = 0;
        s.token = kToken;
        crash = DevService::Crash::install(*server, s);
        ASSERT_TRUE(crash);
        // The handler outlives the crashed child: it is reaped here.
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    }
    void TearDown() override
    {
        crash.reset();
        server.reset();
    }

    struct Run {
        int status = 0;
        std::vector<std::string> lines;
        bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    };
    // Runs the child to its end, then waits for the handler it left behind.
    Run run(const std::string& mode, const std::string& token = kToken, const std::string& subscription = {},
            const std::string& handler = DesktopTest::helperPath("crashpad_handler"))
    {
        std::vector<std::string> argv{DesktopTest::helperPath("desktop_crash_child"), mode, dataDir, crash->url(),
                                      handler};
        if (!subscription.empty()) argv.push_back(subscription);
        Run r;
        {
            // The block waits for the child itself first; the waitpid loop below takes any child
            // and would swallow its status.
            Child child(argv, {"TK_EXTRA_CA_FILE=" + server->certs().caCertPath(), "TK_CRASH_TOKEN=" + token});
            for (std::string line = child.readLine(); !line.empty(); line = child.readLine()) r.lines.push_back(line);
            r.status = child.wait();
        }
        // As the subreaper, this process inherits the orphaned handler, and the loop ends once
        // waitpid finds no child left. By then the handler's upload and its work in the
        // directories are over, so tests can check them without polling.
        int st;
        while (::waitpid(-1, &st, 0) > 0) {}
        return r;
    }
    std::string pending() const { return dataDir + "/crashpad/db/pending"; }
    std::string completed() const { return dataDir + "/crashpad/db/completed"; }

    // Members are built in this order and destroyed in reverse: the paths are copied from finished
    // directories, and the directories outlast the server.
    TestSupport::TempDir serviceTmp{"desktop-crash"}, dataTmp{"desktop-crash"};
    std::string serviceDir = serviceTmp.path, dataDir = dataTmp.path;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::Crash::Module> crash;
};

} // namespace

TEST_F(CrashReports, CrashReachesTheServiceWithAnnotationsDumpAndLog)
{
    const struct {
        const char* mode;
        int signal;
        const char* subscription;
    } cases[] = {
        {"segv", SIGSEGV, ""},
        {"abort", SIGABRT, "sub-77"},
    };
    // Both crashes go to the same service and data directory, so the report counts add up: 1 after
    // the first, 2 after the second.
    size_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Run r = run(c.mode, kToken, c.subscription);
        EXPECT_TRUE(r.has("STARTED"));
        ASSERT_TRUE(WIFSIGNALED(r.status)) << r.status;
        EXPECT_EQ(WTERMSIG(r.status), c.signal);
        ++n;
        ASSERT_EQ(crash->reports().size(), n);
        DevService::Crash::Module::Report report = crash->reports().back();
        const struct {
            const char* name;
            const char* value; // null: absent
        } annotations[] = {
            {"token", nullptr}, // checked at the upload (it was taken), never kept with the report
            {"app_name", "Tallik"},
            {"app_version", "6.0.1"},
            {"installation_id", "device-1234"},
            {"subscription_id", *c.subscription ? c.subscription : nullptr},
        };
        for (const auto& a : annotations) {
            SCOPED_TRACE(a.name);
            const auto* part = report.part(a.name);
            if (!a.value) {
                EXPECT_EQ(part, nullptr);
                continue;
            }
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->data, a.value);
        }
        const auto* log = report.part("tallik-app.log");
        ASSERT_NE(log, nullptr);
        EXPECT_EQ(log->data, std::string("crash child log line: ") + c.mode + "\n");
        const auto* dumpPart = report.part("upload_file_minidump");
        ASSERT_NE(dumpPart, nullptr);
        Dump dump(dumpPart->data);
        EXPECT_TRUE(dump.complete);
        EXPECT_EQ(dump.version, 1u);
        // The signal is at 0, the address in two halves at 8 and 12, the thread at 16. A missing
        // section comes back from the map as an empty string, which the size check stops before
        // the reads.
        const std::string& ex = dump.sections[Crash::DumpFormat::Exception];
        ASSERT_GE(ex.size(), 24u);
        EXPECT_EQ(Dump::u32(ex, 0), static_cast<uint32_t>(c.signal));
        if (c.signal == SIGSEGV) {
            EXPECT_EQ(Dump::u32(ex, 8) | Dump::u32(ex, 12), 0u); // the null address
        }
        EXPECT_NE(dump.sections[Crash::DumpFormat::Maps].find("desktop_crash_child"), std::string::npos);
        const std::string& threads = dump.sections[Crash::DumpFormat::Threads];
        EXPECT_GE(Dump::u32(threads, 0), 2u);
        EXPECT_NE(threads.find("waiter"), std::string::npos);
        // The crashed thread's stack and the waiting thread's.
        EXPECT_GE(dump.counts[Crash::DumpFormat::Stack], 2);
        EXPECT_GT(dump.sections[Crash::DumpFormat::Stack].size(), 20u);
        EXPECT_EQ(DesktopTest::countEntries(pending()), 0u);
        EXPECT_EQ(DesktopTest::countEntries(completed()), n);
    }
}

TEST_F(CrashReports, AStackOverflowOnAWorkerThreadIsReported)
{
    Run r = run("overflow");
    EXPECT_TRUE(r.has("STARTED"));
    ASSERT_TRUE(WIFSIGNALED(r.status)) << r.status;
    EXPECT_EQ(WTERMSIG(r.status), SIGSEGV);
    std::string worker;
    for (const std::string& line : r.lines)
        if (line.rfind("WORKER ", 0) == 0) worker = line.substr(7);
    ASSERT_FALSE(worker.empty());
    ASSERT_EQ(crash->reports().size(), 1u);
    const DevService::Crash::Module::Report report = crash->reports().back();
    const auto* dumpPart = report.part("upload_file_minidump");
    ASSERT_NE(dumpPart, nullptr);
    Dump dump(dumpPart->data);
    EXPECT_TRUE(dump.complete);
    const std::string& ex = dump.sections[Crash::DumpFormat::Exception];
    ASSERT_GE(ex.size(), 24u);
    EXPECT_EQ(Dump::u32(ex, 0), static_cast<uint32_t>(SIGSEGV));
    // The crashed thread is the worker; its stack is read from above its guard page.
    EXPECT_EQ(std::to_string(Dump::u32(ex, 16)), worker);
    // The crashed thread's stack is expected first; sections would give the last one, which may be
    // another thread's.
    const std::string& stack = dump.firsts[Crash::DumpFormat::Stack];
    ASSERT_GE(stack.size(), 20u);
    EXPECT_EQ(std::to_string(Dump::u32(stack, 0)), worker);
    EXPECT_GT(stack.size(), 1000u);
}

TEST(CrashDatabase, AnAttachmentKeepsOnlyTheLastLinesThatFit)
{
    const TestSupport::TempDir tmp("desktop-crashdb");
    const std::string& dir = tmp.path;
    // The last two lines take 13 bytes. At 14 the cut lands on the line end before them and at 13
    // on their first byte, so both stay; at 12 it splits "second", which is dropped. A tail with
    // no line end in it keeps nothing.
    const struct {
        std::string log;
        size_t max;
        std::string kept;
    } cases[] = {
        {"one\ntwo\n", 100, "one\ntwo\n"},
        {"first line\nsecond\nthird\n", 14, "second\nthird\n"},
        {"first line\nsecond\nthird\n", 13, "second\nthird\n"},
        {"first line\nsecond\nthird\n", 12, "third\n"},
        {std::string(5000, 'x') + "\nlast\n", 100, "last\n"},
        {"no line end at all", 5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max);
        fs::create_directories(dir + "/report/attachments");
        // The temporary stream is closed at the end of the statement, so the log is written out
        // before it is read. Each row reuses the names, so the previous log and attachment have to
        // be replaced.
        std::ofstream(dir + "/app.log", std::ios::binary | std::ios::trunc) << c.log;
        std::string error;
        ASSERT_TRUE(Crash::Database::addAttachment(dir + "/report", "app.log", dir + "/app.log", error, c.max))
            << error;
        EXPECT_EQ(DesktopTest::readFile(dir + "/report/attachments/app.log"), c.kept);
    }
}

TEST_F(CrashReports, ReportNotTakenIsSentAtTheNextStart)
{
    const struct {
        const char* what;
        DevService::Crash::Module::Mode mode;
        std::string token;
    } cases[] = {
        {"refused", DevService::Crash::Module::Mode::Refuse, kToken},
        {"wrong token", DevService::Crash::Module::Mode::Accept, std::string(64, 'd')},
        {"short token", DevService::Crash::Module::Mode::Accept, "c"},
    };
    size_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        crash->setMode(c.mode);
        // Counts refused uploads too, which is how the test tells that one was tried while
        // reports() stays the same.
        uint64_t seen = crash->uploadsSeen();
        run("segv", c.token);
        EXPECT_EQ(crash->uploadsSeen(), seen + 1);
        EXPECT_EQ(crash->reports().size(), n);
        EXPECT_EQ(DesktopTest::countEntries(pending()), 1u);

        crash->setMode(DevService::Crash::Module::Mode::Accept);
        // A plain start and exit, with the right token, sends what the earlier crash left. Reports
        // made under a wrong token are taken as well, so the token of the new start is what
        // counts.
        Run r = run("exit");
        EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0);
        ++n;
        ASSERT_EQ(crash->reports().size(), n);
        EXPECT_NE(crash->reports().back().part("upload_file_minidump"), nullptr);
        EXPECT_EQ(DesktopTest::countEntries(pending()), 0u);
        EXPECT_EQ(DesktopTest::countEntries(completed()), n);
    }
}

TEST_F(CrashReports, WithoutTheHandlerTheProgramRunsOn)
{
    // Names a file that does not exist in the fresh data directory. The program must say so, go
    // on, exit with 0 and leave no crashpad directory behind.
    Run r = run("run-on", kToken, {}, dataDir + "/crashpad_handler");
    EXPECT_TRUE(r.has("[crashpad] Couldn't find crashpad handler"));
    EXPECT_TRUE(r.has("NOT STARTED"));
    EXPECT_TRUE(r.has("RUNS ON"));
    EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0);
    EXPECT_FALSE(fs::exists(dataDir + "/crashpad"));
}

TEST_F(CrashReports, TheConfigurationsEndStopsTheReporter)
{
    // The helper still dies of SIGSEGV after the stop, but nothing records it: no report is
    // pending and none reached the service.
    Run r = run("config-stop");
    EXPECT_TRUE(r.has("STARTED"));
    EXPECT_TRUE(r.has("[crashpad] Crashpad handler has been stopped"));
    EXPECT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGSEGV);
    EXPECT_EQ(DesktopTest::countEntries(pending()), 0u);
    EXPECT_TRUE(crash->reports().empty());
}

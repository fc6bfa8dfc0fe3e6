// devservice's start: its arguments, the modes of its data folder and files, and errors that say
// which file failed and why.
#include "DevService/CommandLine.h"
#include "ServerTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace ServerTest;

TEST(DevServiceCommandLine, PortsOutsideTheRangeOrNotDecimalAreRefused)
{
    struct Case {
        std::vector<std::string> args;
        int port;          // -1: refused
        const char* error; // part of the error text
    };
    // The refused values include those a lenient number parser lets through: a leading blank or
    // plus sign, trailing letters, and 4294967297, which is 2^32 + 1 and would become 1 in 32
    // bits. Port 0 is within the range and taken.
    const Case cases[] = {
        {{"--port", "8443"}, 8443, ""},
        {{"--port", "0"}, 0, ""},
        {{"--port", "65535"}, 65535, ""},
        {{"--port", "65536"}, -1, "--port 65536: not a port number"},
        {{"--port", "99999"}, -1, "--port 99999: not a port number"},
        {{"--port", "-1"}, -1, "--port -1: not a port number"},
        {{"--port", "abc"}, -1, "--port abc: not a port number"},
        {{"--port", ""}, -1, "not a port number"},
        {{"--port", "80x"}, -1, "not a port number"},
        {{"--port", " 80"}, -1, "not a port number"},
        {{"--port", "+80"}, -1, "not a port number"},
        {{"--port", "4294967297"}, -1, "not a port number"},
        {{"--port"}, -1, "--port: a value is missing"},
        {{"--data-dir", "/x", "--port", "1"}, 1, ""},
        {{"--verbose"}, -1, "unknown argument --verbose"},
    };
    for (const Case& c : cases) {
        DevService::Server::Options defaults{"/default"};
        // No accepted case asks for port 7, so an argument that was read but not applied would
        // show up as 7.
        defaults.port = 7;
        const auto cl = DevService::CommandLine::parse(c.args, defaults);
        const std::string label = c.args.size() > 1 ? c.args[1] : c.args[0];
        if (c.port < 0) {
            EXPECT_NE(cl.error.find(c.error), std::string::npos) << label << ": " << cl.error;
        } else {
            EXPECT_EQ(cl.error, "") << label;
            EXPECT_EQ(cl.options.port, c.port) << label;
        }
    }
    EXPECT_EQ(DevService::CommandLine::parse({"--data-dir", "/x"}, {"/default"}).options.dataDir, "/x");
}

TEST(DevServiceCommandLine, TheSbcExpiryIsAPositiveNumberOfMillisecondsForRunOnly)
{
    struct Case {
        std::vector<std::string> args;
        uint64_t ms;       // taken value (0: the SBC's own)
        const char* error; // part of the error text; empty: taken
    };
    // Zero is what the result holds when the option is absent, so a given 0 must be refused and
    // not read as absent. The option belongs to run, named or implied; after qr-approve it is an
    // unknown argument.
    const Case cases[] = {
        {{}, 0, ""},
        {{"--sbc-expiry-ms", "3000"}, 3000, ""},
        {{"run", "--sbc-expiry-ms", "1"}, 1, ""},
        {{"--sbc-expiry-ms", "0"}, 0, "--sbc-expiry-ms 0: not a number of milliseconds"},
        {{"--sbc-expiry-ms", "-5"}, 0, "--sbc-expiry-ms -5: not a number"},
        {{"--sbc-expiry-ms", "3s"}, 0, "--sbc-expiry-ms 3s: not a number"},
        {{"--sbc-expiry-ms"}, 0, "--sbc-expiry-ms: a value is missing"},
        {{"qr-approve", "ab12", "--sbc-expiry-ms", "9"}, 0, "unknown argument --sbc-expiry-ms"},
    };
    for (const Case& c : cases) {
        const auto cl = DevService::CommandLine::parse(c.args, {"/default"});
        std::string label;
        for (const auto& a : c.args) label += a + " ";
        // An empty error text marks a case that must be accepted; for a refused one only the
        // message is checked.
        if (*c.error) {
            EXPECT_NE(cl.error.find(c.error), std::string::npos) << label << ": " << cl.error;
            continue;
        }
        EXPECT_EQ(cl.error, "") << label;
        EXPECT_EQ(cl.sbcExpiryMs, c.ms) << label;
    }
}

TEST(DevServiceCommandLine, PrintedWordsAreQuotedForTheShellWhenNeeded)
{
    // Inside single quotes the shell expands nothing, so $HOME stays as written. A single quote in
    // the text has to close the quoting, follow escaped, and open it again. An empty text needs a
    // pair of quotes, or the argument would vanish from the command line.
    const std::pair<std::string, std::string> cases[] = {
        {"/home/a/build/devservice/devservice", "/home/a/build/devservice/devservice"},
        {"/home/a b/run", "'/home/a b/run'"},
        {"/x/it's $HOME", "'/x/it'\\''s $HOME'"},
        {"", "''"},
    };
    for (const auto& [text, word] : cases) EXPECT_EQ(DevService::shellWord(text), word) << text;
}

TEST(DevServiceCommandLine, CommandsRunOrApproveAQrSession)
{
    struct Case {
        std::vector<std::string> args;
        const char* command;
        const char* operand;
        int64_t subscription;
        const char* error; // part of the error text; empty: taken
    };
    // No arguments at all mean run. An option right after qr-approve is not taken for the session
    // id, so the id counts as missing. Subscription 0 is the value for none given, which is why it
    // can't be given by hand.
    const Case cases[] = {
        {{}, "run", "", 0, ""},
        {{"run", "--port", "9"}, "run", "", 0, ""},
        {{"qr-approve", "ab12", "--data-dir", "/d"}, "qr-approve", "ab12", 0, ""},
        {{"qr-approve", "ab12", "--subscription", "42"}, "qr-approve", "ab12", 42, ""},
        {{"qr-approve"}, "", "", 0, "the QR session id is missing"},
        {{"qr-approve", "--data-dir", "/d"}, "", "", 0, "the QR session id is missing"},
        {{"qr-approve", "ab12", "--subscription", "0"}, "", "", 0, "--subscription 0: not a subscription id"},
        {{"qr-approve", "ab12", "--subscription"}, "", "", 0, "--subscription: a value is missing"},
        {{"run", "--subscription", "4"}, "", "", 0, "unknown argument --subscription"},
        {{"serve"}, "", "", 0, "unknown command serve"},
    };
    for (const Case& c : cases) {
        const auto cl = DevService::CommandLine::parse(c.args, {"/default"});
        const std::string label = c.args.empty() ? "(none)" : c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        // The other columns of a refused case are only fillers and are not compared.
        if (*c.error) {
            EXPECT_NE(cl.error.find(c.error), std::string::npos) << label << ": " << cl.error;
            continue;
        }
        EXPECT_EQ(cl.error, "") << label;
        EXPECT_EQ(cl.command, c.command) << label;
        EXPECT_EQ(cl.operand, c.operand) << label;
        EXPECT_EQ(cl.subscription, c.subscription) << label;
    }
}

// Gives the permission bits without the file type. If stat fails the expectation has already
// marked the test as failed, and the zeroed struct yields 0.
mode_t modeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

// The mode is set a second time through fchmod because open applies the umask: with a umask of
// 077, a wanted 0644 would become 0600 and the test would start from a file that is closed
// already.
void touch(const std::string& path, mode_t mode)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, mode);
    ASSERT_GE(fd, 0) << path;
    ::fchmod(fd, mode);
    ::close(fd);
}

TEST(DevServiceStartup, TheDataFolderAndTheStoreAreTheOwnersOnlyWhateverTheyWereBefore)
{
    TempDir dir;
    const std::string data = dir.path + "/data";
    ASSERT_EQ(::mkdir(data.c_str(), 0755), 0);
    ::chmod(data.c_str(), 0755);
    // Empty files with open modes stand in for leftovers of an earlier run; SQLite takes an empty
    // file as a new database.
    for (const char* f : {"/devservice.sqlite", "/devservice.sqlite-wal", "/devservice.sqlite-shm"})
        touch(data + f, 0644);
    {
        // The modes are checked while the server lives, since SQLite normally removes the -wal and
        // -shm files when the last connection closes.
        DevService::Server s({data});
        s.store().execScript("CREATE TABLE t(x); INSERT INTO t VALUES(1);");
        EXPECT_EQ(modeOf(data), 0700u);
        // Only the bits of group and others are tested, so one check fits both the files and the
        // tls folder, whose owner bits differ.
        for (const char* f : {"/devservice.sqlite", "/devservice.sqlite-wal", "/devservice.sqlite-shm", "/tls"})
            EXPECT_EQ(modeOf(data + f) & 0077, 0u) << f;
    }
    // A fresh folder, and the files SQLite makes beside the store while it runs.
    const std::string fresh = dir.path + "/fresh";
    // This folder doesn't exist yet: the server has to create it, with the right mode from its own
    // doing.
    DevService::Server s({fresh});
    s.store().execScript("CREATE TABLE t(x); INSERT INTO t VALUES(1);");
    EXPECT_EQ(modeOf(fresh), 0700u);
    for (const char* f : {"/devservice.sqlite", "/devservice.sqlite-wal", "/tls", "/tls/ca.key", "/tls/server.key"})
        EXPECT_EQ(modeOf(fresh + f) & 0077, 0u) << f;
}

TEST(DevServiceStartup, ErrorsNameTheFileAndTheReason)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and get the data folder as
        // their argument.
        void (*prepare)(const std::string& data);
        const char* file; // relative to the data folder
        const char* reason;
    };
    // Where a file must be unreadable a folder takes its place, because reading a folder as a file
    // fails even for root, whom mode bits would not stop.
    const Case cases[] = {
        {"store is a folder", [](const std::string& d) { ::mkdir((d + "/devservice.sqlite").c_str(), 0700); },
         "/devservice.sqlite", "Is a directory"},
        {"data folder is a file", [](const std::string& d) { ::rmdir(d.c_str()), touch(d, 0600); }, "",
         "Not a directory"},
        {"CA key unreadable",
         [](const std::string& d) {
             {
                 // Creates a complete key and certificate set in the folder the server will use,
                 // so that afterwards the key is the one thing broken.
                 DevService::CertAuthority ca(d + "/tls");
             }
             ::unlink((d + "/tls/ca.key").c_str());
             ::mkdir((d + "/tls/ca.key").c_str(), 0700);
         },
         "/tls/ca.key", "read key file"},
        {"CA key garbage",
         [](const std::string& d) {
             {
                 DevService::CertAuthority ca(d + "/tls");
             }
             ::truncate((d + "/tls/ca.key").c_str(), 10);
         },
         "/tls/ca.key", "read key file"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so the damage done by one can't cause the error of the next.
        TempDir dir;
        const std::string data = dir.path + "/data";
        ::mkdir(data.c_str(), 0700);
        c.prepare(data);
        try {
            // The constructor alone has to fail; start() is never called.
            DevService::Server s({data});
            ADD_FAILURE() << c.name << ": started";
        } catch (const std::exception& e) {
            const std::string what = e.what();
            // For the case with an empty file name this looks for the path of the data folder
            // itself.
            EXPECT_NE(what.find(data + c.file), std::string::npos) << c.name << ": " << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << c.name << ": " << what;
        }
    }
}

} // namespace

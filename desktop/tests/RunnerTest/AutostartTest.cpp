#include "Autostart.h"
#include "SchemeRegistration.h"
#include "Log/Levels.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempDir.h"
#include "Utils/SafeFile.h"
#include "Utils/WriteFaults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <vector>

namespace {

class AutostartEntry : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.empty()); }
    TestSupport::TempDir tmp{"desktop-autostart"};
    std::string dir = tmp.path;
};

} // namespace

TEST_F(AutostartEntry, OnNamesThisExecutableAndOffRemovesTheEntry)
{
    const std::string exe = "/opt/Tallik App/bin/tallik";
    Autostart a(dir, exe);
    EXPECT_FALSE(a.isOn());
    ASSERT_TRUE(a.set(true));
    EXPECT_TRUE(a.isOn());
    EXPECT_EQ(a.entryPath(), dir + "/autostart/tallik.desktop");
    EXPECT_FALSE(std::filesystem::exists(a.entryPath() + ".tmp"));
    // Another executable's entry is not ours.
    EXPECT_FALSE(Autostart(dir, "/usr/bin/tallik").isOn());
    EXPECT_FALSE(Autostart(dir, "/opt/Tallik App/bin/tallik2").isOn());
    ASSERT_TRUE(a.set(false));
    EXPECT_FALSE(a.isOn());
    EXPECT_FALSE(std::filesystem::exists(a.entryPath()));
    EXPECT_TRUE(a.set(false)); // nothing to remove
}

// An entry that names this executable without the quotes (written by hand or another tool) is on.
TEST_F(AutostartEntry, AnUnquotedEntryForThisExecutableIsOn)
{
    std::filesystem::create_directories(dir + "/autostart");
    std::ofstream(dir + "/autostart/tallik.desktop") << "[Desktop Entry]\nType=Application\nExec=/opt/tallik/tallik\n";
    EXPECT_TRUE(Autostart(dir, "/opt/tallik/tallik").isOn());
    EXPECT_FALSE(Autostart(dir, "/opt/tallik/tallik2").isOn());
}

TEST(AutostartExec, PathsWithShellCharactersRoundTrip)
{
    const struct {
        std::string path;
        std::string exec;
    } cases[] = {
        {"/usr/bin/tallik", "\"/usr/bin/tallik\""},
        {"/home/a b/tallik", "\"/home/a b/tallik\""},
        {"/x/$HOME/`id`/\"q\"", "\"/x/\\\\$HOME/\\\\`id\\\\`/\\\\\"q\\\\\"\""},
        {"/x\\y", "\"/x\\\\\\\\y\""},
        {"/opt/100%/tallik %u", "\"/opt/100%%/tallik %%u\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Autostart::execValue(c.path), c.exec) << c.path;
        EXPECT_EQ(Autostart::programOf(c.exec), c.path);
    }
    EXPECT_EQ(Autostart::programOf("/usr/bin/tallik"), "/usr/bin/tallik") << "the same path without quotes";
    EXPECT_EQ(Autostart::programOf("/usr/bin/tallik --x"), "");
    EXPECT_EQ(Autostart::programOf("/usr/bin/tallik%u"), "");
    EXPECT_EQ(Autostart::programOf("\"/usr/bin/tallik\" --x"), "");
    EXPECT_EQ(Autostart::programOf("\"/usr/bin/tallik %u\""), "") << "a field code is not our entry";
}

// The link entry's Exec names the program as the start-up entry does: a "%" of its path doubled
// once (twice would name "100%%" when the desktop starts it).
TEST(SchemeRegistrationExec, APercentOfThePathIsDoubledOnce)
{
    const std::string text = SchemeRegistration("/tmp/none", "/opt/100%/tallik").entryText();
    EXPECT_NE(text.find("\nExec=\"/opt/100%%/tallik\" -- %u\n"), std::string::npos) << text;
}

TEST_F(AutostartEntry, APathWithALineBreakIsRefusedAndWritesNoEntry)
{
    for (const char* exe : {"/opt/x\nExec=/tmp/evil", "/opt/x\r/tallik"}) {
        EXPECT_EQ(Autostart::execValue(exe), "");
        Autostart a(dir, exe);
        EXPECT_FALSE(a.set(true));
        EXPECT_FALSE(std::filesystem::exists(a.entryPath()));
        EXPECT_FALSE(a.isOn());
    }
}

// A folder that takes no writes: the entry is not there, nothing half-written is left beside it,
// and the person is told which entry could not be saved and why; a link entry fails the same way.
TEST_F(AutostartEntry, AnEntryThatCannotBeWrittenIsTold)
{
    const int errors[] = {ENOSPC, EDQUOT, EROFS};
    Utils::WriteFaults& faults = Utils::WriteFaults::instance();
    for (const int error : errors) {
        SCOPED_TRACE(error);
        const std::string home = dir + "/" + std::to_string(error);
        faults.clear();
        std::vector<Utils::WriteFaults::Fault> told;
        faults.setListener([&](const Utils::WriteFaults::Fault& f) { told.push_back(f); });
        Utils::SafeFile::failWritesUnder(home, error);
        Autostart a(home, "/opt/tallik/bin/tallik");
        const bool set = a.set(true);
        const bool linked = SchemeRegistration(home, "/opt/tallik/bin/tallik").install();
        Utils::SafeFile::failWritesUnder({}, 0);
        faults.setListener(nullptr);
        EXPECT_FALSE(set);
        EXPECT_FALSE(linked);
        EXPECT_FALSE(a.isOn());
        EXPECT_TRUE(std::filesystem::is_empty(home + "/autostart"));
        ASSERT_EQ(told.size(), 1u) << "the link entry is written again at each start";
        EXPECT_EQ(told[0].store, "the start at login entry (" + home + "/autostart/tallik.desktop)");
        EXPECT_EQ(told[0].store, a.storeName());
        EXPECT_EQ(told[0].error, error);
        EXPECT_EQ(told[0].kind, Utils::WriteFaults::Kind::File);
    }
}

// Each way the entry can be unreadable reads as off, with its own panic line; an entry that can
// not be written or removed is told the same way.
TEST_F(AutostartEntry, EachFailureReadsAsOffWithItsLine)
{
    const std::string exe = "/opt/tallik/tallik";
    const std::string folder = dir + "/autostart";
    const std::string entry = folder + "/tallik.desktop";
    auto write = [&](const std::string& text) {
        std::filesystem::create_directories(folder);
        std::ofstream(entry) << text;
    };
    const struct {
        std::function<void()> prepare;
        const char* line;
    } cases[] = {
        {[&] { std::filesystem::remove_all(folder); }, "Failed to open start up registry key."},
        {[&] { write("[Desktop Entry]\nType=Application\n"); }, "Failed to get start up registry data."},
        {[&] { std::filesystem::remove(entry); }, "Failed to get start up registry data."},
        {[&] { write("Exec=\"" + std::string(600, 'a') + "\"\n"); }, "Failed to get start up registry data."},
        {[&] { write("Exec=\"/opt/tallik/tallik\" --x\n"); }, "Start up registry data is not a string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        c.prepare();
        TestSupport::LogCapture log;
        EXPECT_FALSE(Autostart(dir, exe).isOn());
        EXPECT_EQ(log.count(Log::PNC, c.line), 1u) << log.lines();
    }

    // A folder in the way of the autostart folder: nothing can be written.
    std::filesystem::remove_all(folder);
    std::ofstream(folder) << "";
    {
        TestSupport::LogCapture log;
        EXPECT_FALSE(Autostart(dir, exe).set(true));
        EXPECT_EQ(log.count(Log::PNC, "Failed to open registry key."), 1u) << log.lines();
    }
    std::filesystem::remove(folder);
    // An entry that is a non-empty folder cannot be removed.
    std::filesystem::create_directories(entry + "/x");
    {
        TestSupport::LogCapture log;
        EXPECT_FALSE(Autostart(dir, exe).set(false));
        EXPECT_EQ(log.count(Log::PNC, "Failed to remove start up data from registry"), 1u) << log.lines();
    }
    std::filesystem::remove_all(entry);
    Utils::SafeFile::failWritesUnder(dir, ENOSPC);
    {
        TestSupport::LogCapture log;
        EXPECT_FALSE(Autostart(dir, exe).set(true));
        EXPECT_EQ(log.count(Log::PNC, "Failed to set start up data to registry"), 1u) << log.lines();
    }
    Utils::SafeFile::failWritesUnder({}, 0);
    Utils::WriteFaults::instance().clear();
}

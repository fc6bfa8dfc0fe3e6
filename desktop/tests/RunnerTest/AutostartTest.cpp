#include "Autostart.h"
#include "SchemeRegistration.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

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
    EXPECT_EQ(Autostart::programOf("/usr/bin/tallik"), "");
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

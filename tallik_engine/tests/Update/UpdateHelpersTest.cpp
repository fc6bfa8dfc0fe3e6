#include "TKE/DesktopOpener.h"

#include "AppTestUtil/EngineTestUtil.h"
#include "TKE/UpdateService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>

using TestUtil::TempDir;

namespace {

TEST(UpdateServiceNames, OnlyBareFileNamesAreAccepted)
{
    const std::pair<const char*, bool> cases[] = {
        {"TK_installer.exe", true},   {"tk-2.0.1.deb", true}, {"a", true},
        {"", false},                  {".", false},           {"..", false},
        {"../evil.exe", false},       {"dir/x.exe", false},   {"x\\y.exe", false},
        {"/etc/passwd", false},       {"a b.exe", false},     {"x.exe;rm -rf", false},
        {"\xC3\xA9.exe", false},      {"x\n.exe", false},     {"$(id).exe", false},
    };
    for (const auto& [name, ok] : cases)
        EXPECT_EQ(TKE::UpdateService::isBareFileName(name), ok) << name;
}

TEST(UpdateServiceAnswer, ReadsACompleteUpdateOrRefusesTheBody)
{
    const std::string sha(64, 'A');
    const auto update = [&](const std::string& installer, const std::string& digest) {
        return R"({"action":"update","package":{"version":"2.1","installer":")" + installer +
               R"(","installer_url":"https://dl.example/i","sha256":")" + digest + R"("}})";
    };
    const TKE::UpdateService::CheckAnswer a = TKE::UpdateService::readCheckAnswer(update("tk.deb", sha));
    EXPECT_EQ(a.version, "2.1");
    EXPECT_EQ(a.installer, "tk.deb");
    EXPECT_EQ(a.link, "https://dl.example/i");
    EXPECT_EQ(a.sha256, std::string(64, 'a'));
    const TKE::UpdateService::CheckAnswer none = TKE::UpdateService::readCheckAnswer(R"({"action":"no_update"})");
    EXPECT_TRUE(none.version.empty() && none.installer.empty() && none.link.empty() && none.sha256.empty());

    const std::string refused[] = {
        "not json",
        R"({"action":"downgrade"})",
        R"({"action":"update_available","package":{}})",
        update("../tk.deb", sha),
        update("tk.deb", sha.substr(1)),
        update("tk.deb", std::string(64, 'g')),
    };
    for (const std::string& body : refused)
        EXPECT_ANY_THROW(TKE::UpdateService::readCheckAnswer(body)) << body;
}

TEST(UpdateServiceHash, FileDigest)
{
    TempDir dir;
    std::ofstream(dir.file("f"), std::ios::binary) << "abc";
    EXPECT_EQ(TKE::UpdateService::fileSha256(dir.file("f")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(TKE::UpdateService::fileSha256(dir.file("missing")), "");
}

// A stand-in for xdg-open that writes its argument count and arguments to a file.
std::string fakeOpener(const TempDir& dir)
{
    std::string path = dir.file("fake-open");
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << dir.file("args") << "\"\n";
    ::chmod(path.c_str(), 0700);
    return path;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DesktopOpenerTest, PassesThePathAsOneArgumentWithoutAShell)
{
    TempDir dir;
    std::string opener = fakeOpener(dir);
    struct Case {
        std::string path;
        std::string expectedArg;
    };
    const Case cases[] = {
        {dir.file("a b;$(touch " + dir.file("pwned") + ").exe"), dir.file("a b;$(touch " + dir.file("pwned") + ").exe")},
        {"-rf.exe", "./-rf.exe"},
        {"dir/`id`.exe", "./dir/`id`.exe"},
    };
    for (const Case& c : cases) {
        std::string error;
        pid_t pid = TKE::DesktopOpener::spawn(c.path, error, opener);
        ASSERT_GT(pid, 0) << error;
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_EQ(readAll(dir.file("args")), "1\n" + c.expectedArg + "\n") << c.path;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));
}

TEST(DesktopOpenerTest, MissingProgramReportsAnError)
{
    std::string error;
    EXPECT_EQ(TKE::DesktopOpener::spawn("/tmp/x.exe", error, "/nonexistent/opener"), -1);
    EXPECT_NE(error.find("/nonexistent/opener"), std::string::npos) << error;
    error.clear();
    EXPECT_EQ(TKE::DesktopOpener::spawn("", error, "true"), -1);
    EXPECT_FALSE(error.empty());
}

TEST(UpdateServiceState, IdleServiceReportsNothing)
{
    TKE::UpdateService::Options o;
    o.configURL = "https://127.0.0.1:1/config";
    TKE::UpdateService us(o);
    EXPECT_EQ(TKE::UpdateService::instance(), &us);
    EXPECT_EQ(us.progress(), -1);
    EXPECT_FALSE(us.isHavePendingRequest());
    EXPECT_FALSE(us.isUpdating());
    EXPECT_FALSE(us.isUpdatingStable());
    std::string v = "x";
    us.getNewVersion(v);
    EXPECT_EQ(v, "");
}

} // namespace

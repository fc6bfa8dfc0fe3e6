#include "TKE/DesktopOpener.h"

#include "AppTestUtil/EngineTestUtil.h"
#include "TKE/UpdateService.h"

#include "TKE/Application.h"
#include "TKE/Settings.h"
#include "TKE/UI/UserSessionBase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>

using TestUtil::TempDir;

namespace {

class SignedIn : public TKE::UI::UserSessionBase {
public:
    bool hasClient() const override { return true; }
    void openChatByUCID(const ZAZ::UserChatID&) override {}
    std::string ownDisplayName() const override { return {}; }
    std::string ownEmail() const override { return {}; }
    uint64_t uid() const noexcept override { return 9007199254740993ull; }
};

class QuietApp : public TKE::Application {
public:
    TKE::UIQueue::Ptr createUIQueue() override { return TKE::UIQueue::Ptr::adopt(new TestUtil::CountingQueue()); }
    std::unique_ptr<TKE::AppConfig> createConfig() override { return std::make_unique<TestUtil::MemConfig>(); }
    void postToMain(TKE::UIQueue::Task task) override { task(); }
};

TEST(UpdateServiceCheck, TheQueryNamesTheCurrentSessionsSubscriptionOrZero)
{
    QuietApp app;
    app.version = Utils::Version(6, 2, 17);
    TKE::Application::osVersion() = Utils::Version(10, 0, 19045);
    TKE::UpdateService::Options o;
    o.configURL = "https://cfg.example/config";
    TKE::UpdateService service(o);
    const std::string query = "https://cfg.example/config?system_version=10.0.19045&build_version=6.2.17"
                              "&system_platform=win&query_action=check_update&subscription_id=";
    EXPECT_EQ(service.checkURL(), query + "0");
    app.setUserSession(TKE::UI::UserSessionBase::Ptr::adopt(new SignedIn()));
    EXPECT_EQ(service.checkURL(), query + "9007199254740993");
    app.unsetUserSession(app.currentSession().get());
    EXPECT_EQ(service.checkURL(), query + "0");
    TKE::Application::osVersion() = Utils::Version();
}

TEST(UpdateServiceNames, OnlyBareFileNamesAreAccepted)
{
    const std::pair<const char*, bool> cases[] = {
        {"TK_installer.exe", true},
        {"tk-2.0.1.deb", true},
        {"a", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../evil.exe", false},
        {"dir/x.exe", false},
        {"x\\y.exe", false},
        {"/etc/passwd", false},
        {"a b.exe", false},
        {"x.exe;rm -rf", false},
        {"\xC3\xA9.exe", false},
        {"x\n.exe", false},
        {"$(id).exe", false},
    };
    for (const auto& [name, ok] : cases) EXPECT_EQ(TKE::UpdateService::isBareFileName(name), ok) << name;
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
    for (const std::string& body : refused) EXPECT_ANY_THROW(TKE::UpdateService::readCheckAnswer(body)) << body;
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
        {dir.file("a b;$(touch " + dir.file("pwned") + ").exe"),
         dir.file("a b;$(touch " + dir.file("pwned") + ").exe")},
        {"-rf.exe", std::filesystem::current_path().string() + "/-rf.exe"},
        {"dir/`id`.exe", std::filesystem::current_path().string() + "/dir/`id`.exe"},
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

// The default opener, found on PATH as the desktop's would be, gets a URL exactly as it passed the
// open policy and a file by its absolute path, as the one argument.
TEST(DesktopOpenerTest, TheDefaultOpenerGetsTheUrlOrTheAbsolutePathAsItsOneArgument)
{
    TempDir dir;
    const std::string bin = dir.file("bin");
    std::filesystem::create_directories(bin);
    std::filesystem::rename(fakeOpener(dir), bin + "/xdg-open");
    const char* oldPath = std::getenv("PATH");
    const std::string keptPath = oldPath ? oldPath : "/usr/bin:/bin";
    ::setenv("PATH", (bin + ":" + keptPath).c_str(), 1);
    const std::string cwd = std::filesystem::current_path().string();
    const std::pair<std::string, std::string> cases[] = {
        {"https://example.org/gallery", "https://example.org/gallery"},
        {"https://example.org/a/b?q=1&r=%20x#frag", "https://example.org/a/b?q=1&r=%20x#frag"},
        {"HTTP://Example.ORG:8443/", "HTTP://Example.ORG:8443/"},
        {"mailto:someone@example.test?subject=Hi", "mailto:someone@example.test?subject=Hi"},
        {"tel:+15551234", "tel:+15551234"},
        {"tallik://chat/12", "tallik://chat/12"},
        {"/home/u/Downloads/report 2024.pdf", "/home/u/Downloads/report 2024.pdf"},
        {"notes.txt", cwd + "/notes.txt"},
    };
    for (const auto& [target, expected] : cases) {
        std::filesystem::remove(dir.file("args"));
        std::string error;
        pid_t pid = TKE::DesktopOpener::spawn(target, error);
        ASSERT_GT(pid, 0) << error;
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_EQ(readAll(dir.file("args")), "1\n" + expected + "\n") << target;
    }
    ::setenv("PATH", keptPath.c_str(), 1);
}

TEST(DesktopOpenerTest, TheLogShowsSchemeAndHostOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        {"https://example.org/private/path?token=abc#x", "https://example.org"},
        {"https://user:secret@example.org:8443/p", "https://example.org:8443"},
        {"mailto:someone@example.test?body=hello", "mailto:"},
        {"tallik://chat/12", "tallik://chat"},
        {"/home/u/secret-plans.pdf", "a file"},
        {"-rf.exe", "a file"},
    };
    for (const auto& [target, expected] : cases) EXPECT_EQ(TKE::DesktopOpener::described(target), expected) << target;
}

TEST(DesktopOpenerTest, TheOpenedLineShowsSchemeAndHostOrAFile)
{
    TempDir dir;
    std::string opener = fakeOpener(dir);
    const struct {
        std::string path;
        std::string shown;
        const char* hidden;
    } cases[] = {
        {"https://files.example.org/p/K8secret?sig=XYZ", "opened https://files.example.org with ", "K8secret"},
        {"/home/someone/private/contract.pdf", "opened a file with ", "contract"},
    };
    for (const auto& c : cases) {
        TestUtil::LogCapture::get().clear();
        std::string error;
        pid_t pid = TKE::DesktopOpener::spawn(c.path, error, opener);
        ASSERT_GT(pid, 0) << error;
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(TestUtil::LogCapture::get().has(Log::EVT, c.shown)) << c.path;
        EXPECT_FALSE(TestUtil::LogCapture::get().has(Log::EVT, c.hidden)) << c.path;
    }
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

// Without an endpoint of its own the check asks the web host's.
TEST(UpdateServiceState, TheEndpointFollowsTheWebHost)
{
    const TKE::Settings saved = TKE::Settings::current();
    TKE::Settings::current().webHost = "h.test:9000";
    TKE::Settings::current().configURL.clear();
    EXPECT_EQ(TKE::UpdateService().options().configURL, "https://h.test:9000/config");
    TKE::Settings::current().configURL = "https://cfg.test/config";
    EXPECT_EQ(TKE::UpdateService().options().configURL, "https://cfg.test/config");
    TKE::Settings::current() = saved;
}

} // namespace

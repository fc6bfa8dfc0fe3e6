// A test folder outlives a test process that dies without its destructors (a crash, a kill) only
// until the next folder is made, which removes it and its owner file; the folders of running
// processes, and a kept one, stay.
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using TestSupport::TempDir;

// The folder a child process makes, and leaves as it ends without running a destructor.
std::string folderOfADeadProcess(bool kept)
{
    int pipe[2];
    if (::pipe(pipe) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        auto* dir = new TempDir("tk-orphan");
        if (kept) dir->keep();
        (void)!::write(pipe[1], dir->path.data(), dir->path.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    char buf[512];
    const ssize_t n = ::read(pipe[0], buf, sizeof buf);
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

// Points the temporary folder at a private one for a test's time: the sweeps of tests running
// beside it in other processes reach only their own temporary folder.
class PrivateTmp {
public:
    PrivateTmp()
    {
        const char* old = ::getenv("TMPDIR");
        if (old) m_old = old;
        std::string pattern = (fs::temp_directory_path() / "tk-sweep-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
        ::setenv("TMPDIR", path.c_str(), 1);
    }
    ~PrivateTmp()
    {
        if (m_old) ::setenv("TMPDIR", m_old->c_str(), 1);
        else ::unsetenv("TMPDIR");
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;

private:
    std::optional<std::string> m_old;
};

TEST(TempDir, ANewFolderRemovesTheFoldersOfProcessesThatDiedAndKeepsTheRest)
{
    PrivateTmp tmp;
    ASSERT_FALSE(tmp.path.empty());
    // Each folder made sweeps the ones before it: the orphan comes last.
    TempDir live("tk-orphan");
    ASSERT_EQ(fs::path(live.path).parent_path(), fs::path(tmp.path));
    ASSERT_TRUE(fs::exists(live.path + TempDir::kOwnerSuffix));
    const std::string kept = folderOfADeadProcess(true);
    const std::string orphan = folderOfADeadProcess(false);
    ASSERT_FALSE(orphan.empty());
    ASSERT_FALSE(kept.empty());
    std::ofstream(orphan + "/file") << "left";
    ASSERT_TRUE(fs::exists(orphan + TempDir::kOwnerSuffix));

    TempDir next("tk-orphan");
    EXPECT_FALSE(fs::exists(orphan));
    EXPECT_FALSE(fs::exists(orphan + TempDir::kOwnerSuffix));
    EXPECT_TRUE(fs::is_directory(live.path)) << "a running process keeps its folder";
    EXPECT_TRUE(fs::is_directory(kept)) << "a kept folder stays";
    std::error_code ec;
    fs::remove_all(kept, ec);
}

TEST(TempDir, AFolderAndItsOwnerFileGoAtTheEnd)
{
    std::string path;
    {
        TempDir dir;
        path = dir.path;
        ASSERT_TRUE(fs::exists(path + TempDir::kOwnerSuffix));
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path + TempDir::kOwnerSuffix));
}

} // namespace

#include "Utils/SafeFile.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using TestSupport::TempDir;

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Everything in the folder but the names given.
size_t othersIn(const std::string& folder, std::initializer_list<std::string> known)
{
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        n += std::find(known.begin(), known.end(), e.path().filename().string()) == known.end();
    return n;
}

// A link planted where the save writes (the target itself, or the old fixed temporary name beside
// it) is replaced or passed by; the file it points at keeps its bytes.
TEST(SafeFileTest, ACopyThroughAPlantedLinkLeavesTheLinkedFileUntouched)
{
    struct Case {
        const char* name;
        const char* linkAt; // relative to the target
    } cases[] = {
        {"a link at the target", ""},
        {"a link at the target's .part", ".part"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string victim = dir.file("victim"), source = dir.file("source"), target = dir.file("saved.txt");
        std::ofstream(victim) << "keep me";
        std::ofstream(source) << "the attachment";
        ASSERT_EQ(::symlink(victim.c_str(), (target + c.linkAt).c_str()), 0) << c.name;
        int error = -1;
        ASSERT_TRUE(Utils::SafeFile::copy(source, target, error)) << c.name << ": " << error;
        EXPECT_EQ(error, 0);
        EXPECT_EQ(bytesOf(victim), "keep me") << c.name;
        EXPECT_FALSE(fs::is_symlink(target)) << c.name;
        EXPECT_EQ(bytesOf(target), "the attachment") << c.name;
        EXPECT_EQ(othersIn(dir.path, {"victim", "source", "saved.txt", "saved.txt.part"}), 0u) << c.name;
    }
}

TEST(SafeFileTest, AFailedCopyLeavesTheTargetAsItWasAndNoTemporary)
{
    TempDir dir;
    const std::string target = dir.file("saved.txt");
    std::ofstream(target) << "old";
    const std::pair<std::string, int> cases[] = {
        {dir.file("missing"), ENOENT},
        {dir.path, EINVAL},
    };
    for (const auto& [source, expected] : cases) {
        int error = 0;
        EXPECT_FALSE(Utils::SafeFile::copy(source, target, error)) << source;
        EXPECT_EQ(error, expected) << source;
        EXPECT_EQ(bytesOf(target), "old") << source;
        EXPECT_EQ(othersIn(dir.path, {"saved.txt"}), 0u) << source;
    }
    // A FIFO in the source's place neither blocks nor is copied.
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int error = 0;
    EXPECT_FALSE(Utils::SafeFile::copy(fifo, target, error));
    EXPECT_EQ(bytesOf(target), "old");
}

// The temporary's name is short: a target of the longest name a folder holds is written.
TEST(SafeFileTest, ATargetOfTheLongestNameIsWritten)
{
    TempDir dir;
    const std::string source = dir.file("s");
    std::ofstream(source) << "x";
    const std::string target = dir.file(std::string(255, 'n'));
    int error = 0;
    ASSERT_TRUE(Utils::SafeFile::copy(source, target, error)) << error;
    EXPECT_EQ(bytesOf(target), "x");
}

// Written in pieces, closed, reopened for appending (a resumed download), committed: the target
// holds every piece once; until then it is untouched; a discarded one leaves nothing.
TEST(SafeFileTest, StreamedWritesReopenAndCommitOrDiscard)
{
    TempDir dir;
    const std::string target = dir.file("t.bin");
    std::ofstream(target) << "old";
    {
        Utils::SafeFile out(target);
        ASSERT_TRUE(out.create()) << out.error();
        EXPECT_EQ(out.temporary().rfind(dir.path + "/.", 0), 0u) << out.temporary();
        ASSERT_TRUE(out.write("abc", 3));
        out.close();
        EXPECT_FALSE(out.isOpen());
        uint64_t size = 0;
        ASSERT_TRUE(out.reopen(size)) << out.error();
        EXPECT_EQ(size, 3u);
        ASSERT_TRUE(out.write("def", 3));
        EXPECT_EQ(bytesOf(target), "old");
        ASSERT_TRUE(out.commit()) << out.error();
        EXPECT_TRUE(out.temporary().empty());
    }
    EXPECT_EQ(bytesOf(target), "abcdef");
    EXPECT_EQ(othersIn(dir.path, {"t.bin"}), 0u);
    {
        Utils::SafeFile out(target);
        ASSERT_TRUE(out.create());
        ASSERT_TRUE(out.write("zzz", 3));
        ASSERT_TRUE(out.truncate());
        ASSERT_TRUE(out.write("y", 1));
    }
    EXPECT_EQ(bytesOf(target), "abcdef") << "not committed";
    EXPECT_EQ(othersIn(dir.path, {"t.bin"}), 0u) << "the temporary went with the object";
}

// An injected fault fails the writes under its folder as a full disk does: the old file stays and
// no temporary is left; other folders and a cleared fault write as before.
TEST(SafeFileTest, InjectedFaultFailsWritesUnderItsFolder)
{
    TempDir dir;
    const std::string target = dir.path + "/t.bin";
    std::ofstream(target) << "old";
    Utils::SafeFile::failWritesUnder(dir.path, ENOSPC);
    int error = 0;
    EXPECT_FALSE(Utils::SafeFile::writeAll(target, "new", 0600, error));
    EXPECT_EQ(error, ENOSPC);
    EXPECT_EQ(bytesOf(target), "old");
    EXPECT_EQ(othersIn(dir.path, {"t.bin"}), 0u);
    TempDir other;
    EXPECT_TRUE(Utils::SafeFile::writeAll(other.path + "/o.bin", "x", 0600, error)) << error;
    Utils::SafeFile::failWritesUnder({}, 0);
    EXPECT_TRUE(Utils::SafeFile::writeAll(target, "new", 0600, error)) << error;
    EXPECT_EQ(bytesOf(target), "new");
}

} // namespace

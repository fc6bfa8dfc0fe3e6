/*
 * Runs TKE::Archive's compress and extract on real packages in a temporary folder, and tests its
 * name rule isSafeEntryName directly. Packages come either from compress, for round trips, or from
 * craft(), which writes through minizip so that a test can choose the entry names and their order.
 * Results are read back from the unpacked files, from the entry list and, for some packages, from
 * an external unzip program. Failure tests pair the false result with the logged message, which
 * tells which step gave up. The log capture is shared by the tests, so the fixture clears it
 * first.
 */
#include "TKE/Archive.h"

#include "AppTestUtil/EngineTestUtil.h"
#include "DiagTestUtil/DiagFiles.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using DiagTest::readFile;
using DiagTest::writeFile;
using TestUtil::LogCapture;
using TestUtil::TempDir;

namespace {

// A package holding the given entries (a name ending in "/" is a folder), written by minizip.
void craft(const fs::path& package, const std::vector<std::pair<std::string, std::string>>& items)
{
    // The create mode starts a new package, so a test may craft the same path again. A failed
    // ASSERT below returns from this helper alone; the calling test goes on.
    zipFile z = zipOpen64(package.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : items) {
        zip_fileinfo info{};
        // The name is passed as a C string and would end at an embedded NUL, so that case is
        // tested on isSafeEntryName instead. The negative window size asks zlib for a raw deflate
        // stream, the form zip entries hold.
        ASSERT_EQ(zipOpenNewFileInZip4_64(z, name.data(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                          Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                          nullptr, 0, 0, 0, 0),
                  ZIP_OK);
        if (!data.empty()) zipWriteInFileInZip(z, data.data(), static_cast<unsigned>(data.size()));
        zipCloseFileInZip(z);
    }
    zipClose(z, nullptr);
}

// The listing of Info-ZIP's unzip, an independent reader.
std::string infoZipList(const fs::path& package)
{
    // Error output is merged in, so a complaint from the shell or from unzip shows up in the
    // returned text. If the pipe can't be opened the text is empty, and the callers' searches then
    // fail.
    std::string command = "unzip -l '" + package.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return std::string();
    std::string out;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof(buffer), pipe)) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

struct ArchiveTest : ::testing::Test {
    void SetUp() override { LogCapture::get().clear(); }
    TempDir dir;
    fs::path root() const { return dir.path; }
};

TEST_F(ArchiveTest, OneFileIsStoredUnderItsOwnNameAndComesBack)
{
    // The text is 100,003 bytes of which the last three differ, so a result that lost its tail
    // would not compare equal.
    writeFile(root() / "x.txt", std::string(100000, 'a') + "end");
    ASSERT_TRUE(TKE::Archive::compress(root() / "x.txt", root() / "p.zip", false));
    EXPECT_EQ(DiagTest::zipEntries(root() / "p.zip"), std::vector<std::string>{"x.txt"});
    ASSERT_TRUE(TKE::Archive::extract(root() / "p.zip", root() / "out"));
    EXPECT_EQ(readFile(root() / "out" / "x.txt"), std::string(100000, 'a') + "end");
    EXPECT_TRUE(LogCapture::get().has(Log::EVT, "[Archive] Start compressing to package: "));
}

TEST_F(ArchiveTest, AFolderIsStoredWithSlashesAndUnpacksWhole)
{
    fs::create_directories(root() / "logs" / "old");
    writeFile(root() / "logs" / "a.log", "alpha");
    writeFile(root() / "logs" / "old" / "b.log", "beta");
    ASSERT_TRUE(TKE::Archive::compress(root() / "logs", root() / "p.zip", false));
    auto names = DiagTest::zipEntries(root() / "p.zip");
    // A folder walk has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"logs/", "logs/a.log", "logs/old/", "logs/old/b.log"}));
    ASSERT_TRUE(TKE::Archive::extract(root() / "p.zip", root() / "out"));
    EXPECT_EQ(readFile(root() / "out" / "logs" / "a.log"), "alpha");
    EXPECT_EQ(readFile(root() / "out" / "logs" / "old" / "b.log"), "beta");

    std::string listing = infoZipList(root() / "p.zip");
    EXPECT_NE(listing.find("logs/old/b.log"), std::string::npos) << listing;
    // The external reader counts folder entries too: two folders and two logs make 4.
    EXPECT_NE(listing.find("4 files"), std::string::npos) << listing;
}

TEST_F(ArchiveTest, AppendAddsAfterTheOldEntriesAndReplaceStartsAgain)
{
    writeFile(root() / "a.log", "a");
    writeFile(root() / "b.log", "b");
    // Appending to a package that doesn't exist yet must work as well: this first call creates it.
    ASSERT_TRUE(TKE::Archive::compress(root() / "a.log", root() / "p.zip", true));
    ASSERT_TRUE(TKE::Archive::compress(root() / "b.log", root() / "p.zip", true));
    EXPECT_EQ(DiagTest::zipEntries(root() / "p.zip"), (std::vector<std::string>{"a.log", "b.log"}));
    // A second reader confirms that the package's directory still lists both entries after it was
    // reopened for the append.
    EXPECT_NE(infoZipList(root() / "p.zip").find("2 files"), std::string::npos);
    ASSERT_TRUE(TKE::Archive::compress(root() / "b.log", root() / "p.zip", false));
    EXPECT_EQ(DiagTest::zipEntries(root() / "p.zip"), std::vector<std::string>{"b.log"});
}

TEST_F(ArchiveTest, AnUnreadableSourceFailsAndDeletesThePackage)
{
    writeFile(root() / "a.log", "a");
    ASSERT_TRUE(TKE::Archive::compress(root() / "a.log", root() / "p.zip", false));
    // The failing call appends to a valid package, so the deletion also takes the a.log entry
    // stored before it. A caller can't count on older entries outliving a failed append.
    EXPECT_FALSE(TKE::Archive::compress(root() / "missing.log", root() / "p.zip", true));
    EXPECT_FALSE(fs::exists(root() / "p.zip"));
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "[Archive] Failed to open file"));
}

TEST_F(ArchiveTest, APackageThatCannotBeCreatedFails)
{
    writeFile(root() / "a.log", "a");
    // The folder "no" doesn't exist, and compress is expected to fail, not to create it.
    EXPECT_FALSE(TKE::Archive::compress(root() / "a.log", root() / "no" / "p.zip", false));
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "[Archive] Failed to zip to: "));
}

TEST_F(ArchiveTest, ADestinationWithoutItsParentFails)
{
    craft(root() / "p.zip", {{"x.txt", "x"}});
    // extract creates the last level of the destination but not its parents: "out" alone would do,
    // "none/out" fails. The two failures here log different texts, so the log needs no clearing
    // between them.
    EXPECT_FALSE(TKE::Archive::extract(root() / "p.zip", root() / "none" / "out"));
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "[Archive] Cannot create directory: "));
    EXPECT_FALSE(TKE::Archive::extract(root() / "missing.zip", root() / "out"));
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "[Archive] Package not found: "));
}

TEST_F(ArchiveTest, AFileInAFolderWithoutItsEntryNeedsTheFolder)
{
    // The package has a/b.txt but no "a/" entry. Folders come from their own entries, so opening
    // out/a/b.txt fails until the folder is made by hand; the second run also shows that an
    // existing destination is accepted.
    craft(root() / "p.zip", {{"a/b.txt", "b"}});
    EXPECT_FALSE(TKE::Archive::extract(root() / "p.zip", root() / "out"));
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "[Archive] Could not open destination file: "));
    fs::create_directories(root() / "out" / "a");
    EXPECT_TRUE(TKE::Archive::extract(root() / "p.zip", root() / "out"));
    EXPECT_EQ(readFile(root() / "out" / "a" / "b.txt"), "b");
}

// Names that would leave the destination are refused before anything is written for them.
TEST_F(ArchiveTest, NamesOutsideTheDestinationAreRefused)
{
    // Parent steps with either slash, absolute paths, a drive prefix, an empty path part and an
    // overlong name are covered. For example, "a/../../x" below "out" resolves to "x" beside
    // "out", which is the path looked for below.
    const std::vector<std::string> names = {
        "../x", "/abs", "a/../../x", "a\\..\\..\\x", "C:x", "\\x", "a//x", "..", std::string(600, 'n'),
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name.substr(0, 20));
        fs::remove_all(root() / "out");
        // The folder "a" has to exist, or the system could not resolve "a/../../x" and the write
        // would fail for a reason other than the refusal.
        fs::create_directories(root() / "out" / "a");
        craft(root() / "p.zip", {{"ok.txt", "fine"}, {name, "evil"}});
        // Without this, the message logged for an earlier name would satisfy the check for the
        // current one.
        LogCapture::get().clear();
        EXPECT_FALSE(TKE::Archive::extract(root() / "p.zip", root() / "out"));
        EXPECT_TRUE(LogCapture::get().has(Log::FLT, "[Archive] Refused entry"));
        // The good entry comes first and stays on disk: a refusal stops the extraction with a
        // failure but doesn't undo what was already unpacked.
        EXPECT_EQ(readFile(root() / "out" / "ok.txt"), "fine");
        EXPECT_FALSE(fs::exists(root() / "x"));
        EXPECT_FALSE(fs::exists(root() / "out" / "x"));
    }
    EXPECT_FALSE(fs::exists("/abs"));
}

TEST_F(ArchiveTest, EntryNameRules)
{
    // The longest accepted name has 511 characters. A colon is refused in second place, as in
    // "c:/x", but accepted later, as in "ab:c". The name with a NUL needs its explicit length 3,
    // or the string would end after "a".
    const std::vector<std::pair<std::string, bool>> cases = {
        {"a.txt", true},
        {"a/", true},
        {"a/b/c.txt", true},
        {"a\\b.txt", true},
        {"", false},
        {"/", false},
        {"a/../b", false},
        {"./a", false},
        {"c:/x", false},
        {"ab:c", true},
        {std::string("a\0b", 3), false},
        {std::string(511, 'n'), true},
        {std::string(512, 'n'), false},
    };
    for (const auto& [name, safe] : cases) EXPECT_EQ(TKE::Archive::isSafeEntryName(name), safe) << name.substr(0, 20);
}

TEST_F(ArchiveTest, AnEmptyPackageOnlyCreatesTheDestination)
{
    craft(root() / "p.zip", {});
    EXPECT_TRUE(TKE::Archive::extract(root() / "p.zip", root() / "out"));
    EXPECT_TRUE(fs::is_directory(root() / "out"));
    EXPECT_TRUE(fs::is_empty(root() / "out"));
}

TEST_F(ArchiveTest, ACorruptedStreamFails)
{
    std::string data;
    // The values run 0, 7919, 5831 and so on, which keeps the compressed stream well beyond the
    // bytes changed below.
    for (int i = 0; i < 20000; ++i) data += std::to_string(i * 7919 % 10007) + ",";
    craft(root() / "p.zip", {{"data.txt", data}});
    std::string bytes = readFile(root() / "p.zip");
    // The compressed data starts after the 30-byte local header and the name.
    for (size_t i = 30 + 8 + 20; i < 30 + 8 + 120; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    // Offsets 58 to 157 were changed, starting 20 bytes into the stream of "data.txt". The headers
    // and the directory at the end are intact, so the package still opens and the error comes up
    // while the entry is read.
    writeFile(root() / "p.zip", bytes);
    EXPECT_FALSE(TKE::Archive::extract(root() / "p.zip", root() / "out"));
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "[Archive] Error unzReadCurrentFile"));
}

} // namespace

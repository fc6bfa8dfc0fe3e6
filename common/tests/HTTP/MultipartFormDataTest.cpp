/*
 * Builds multipart bodies and compares them byte for byte. Parts are added first, then prepare
 * opens the files, picks a boundary and returns the total length or -1, and after that nextChunk
 * hands out the body until it returns null. The returned length is checked against the bytes
 * actually drained, since the two have to agree. Boundary selection is also tested by itself,
 * through the parts' acceptsBoundary.
 */
#include "Protocols/HTTP/MultipartFormData.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using Protocols::HTTP::MultipartFormData;

namespace {

// Reads the body to its end, which uses it up. Each chunk belongs to the caller and has to be
// released once copied.
std::string drain(MultipartFormData& m, std::vector<size_t>* sizes = nullptr)
{
    std::string out;
    while (Utils::Buffer* b = m.nextChunk()) {
        out.append(reinterpret_cast<const char*>(b->data()), b->size());
        if (sizes) sizes->push_back(b->size());
        b->release();
    }
    return out;
}

struct TempDir : TestSupport::TempDir {
    TempDir() : TestSupport::TempDir("tk-multipart") {}
};

} // namespace

TEST(MultipartFormDataTest, OneStringPartGoldenBytes)
{
    MultipartFormData m;
    m.addString("x", "data", "");
    int64_t n = m.prepare();
    const std::string& b = m.getBoundary();
    ASSERT_EQ(b.size(), 24u);
    EXPECT_EQ(b.substr(0, 8), "--------");
    // An empty content type on a string part yields no Content-Type line. The closing boundary has
    // two more dashes and no line break after it, so the total length must not count one.
    std::string want = "--" + b + "\r\nContent-Disposition: form-data; name=\"data\"\r\n\r\nx\r\n--" + b + "--";
    std::string body = drain(m);
    EXPECT_EQ(body, want);
    EXPECT_EQ(n, static_cast<int64_t>(want.size()));
}

// An empty file name is taken from the path's last component and an empty file type becomes
// application/octet-stream. Blanks in both names are sent as %20.
TEST(MultipartFormDataTest, TwoPartsWithFileAndEncodedNames)
{
    TempDir dir;
    std::string path = dir.write("a b.txt", "file-bytes");
    MultipartFormData m;
    m.addString("{\"k\":1}", "my field", "application/json");
    m.addFile("file", path, "", "");
    int64_t n = m.prepare();
    const std::string& b = m.getBoundary();
    std::string want =
        "--" + b +
        "\r\nContent-Disposition: form-data; name=\"my%20field\"\r\nContent-Type: application/json\r\n\r\n"
        "{\"k\":1}\r\n--" +
        b +
        "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a%20b.txt\"\r\n"
        "Content-Type: application/octet-stream\r\n\r\nfile-bytes\r\n--" +
        b + "--";
    EXPECT_EQ(drain(m), want);
    EXPECT_EQ(n, static_cast<int64_t>(want.size()));
}

// The parameters are ready as soon as addFile returns, before prepare. An explicit name wins over
// the path, and its quotes become %22, so they cannot end the quoted parameter early.
TEST(MultipartFormDataTest, FileNamesComeFromEitherSeparator)
{
    MultipartFormData m;
    auto* p = m.addFile("f", "C:\\files\\a b.txt", "", "");
    EXPECT_EQ(p->fileNameParam, "filename=\"a%20b.txt\"");
    EXPECT_EQ(p->contentType, "application/octet-stream");
    auto* q = m.addFile("f", "/x/y", "given \"name\"", "image/png");
    EXPECT_EQ(q->fileNameParam, "filename=\"given%20%22name%22\"");
    EXPECT_EQ(q->contentType, "image/png");
}

TEST(MultipartFormDataTest, LargeFileIsSentInBoundedChunks)
{
    TempDir dir;
    std::string content(70000, '\0');
    // The pattern repeats after 26 bytes, which does not divide 32000, so swapped or repeated
    // chunks would break the search for content below.
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 26);
    std::string path = dir.write("big.bin", content);
    MultipartFormData m;
    m.addFile("f", path, "big.bin", "");
    int64_t n = m.prepare();
    std::vector<size_t> sizes;
    std::string body = drain(m, &sizes);
    EXPECT_EQ(static_cast<int64_t>(body.size()), n);
    // 70000 bytes need two full chunks of 32000 and a third for the rest. The third also depends
    // on the length of the part's head and boundaries, so its size is covered by the total alone.
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[0], 32000u);
    EXPECT_EQ(sizes[1], 32000u);
    EXPECT_NE(body.find(content), std::string::npos);
    // The 6 counts the four bytes of "\r\n--" before the boundary and the two dashes after it.
    EXPECT_EQ(body.substr(body.size() - m.getBoundary().size() - 6), "\r\n--" + m.getBoundary() + "--");
}

// One unreadable file fails the whole body, even with a good part ahead of it: no boundary is set
// and nextChunk has nothing to give.
TEST(MultipartFormDataTest, MissingFileFailsBeforeAnyBoundary)
{
    MultipartFormData m;
    m.addString("v", "n", "");
    m.addFile("f", "/nonexistent/dir/file.bin", "", "");
    EXPECT_EQ(m.prepare(), -1);
    ASSERT_NE(m.failedPart(), nullptr);
    // rfind from position 0 tests for a prefix; the system's own error text after the quote
    // differs between platforms and is left out.
    EXPECT_EQ(m.failedPart()->errorText.rfind("File [/nonexistent/dir/file.bin] open error: 2 '", 0), 0u);
    EXPECT_TRUE(m.getBoundary().empty());
    EXPECT_EQ(m.nextChunk(), nullptr);
}

// A boundary must not occur inside a part, or the receiver would end that part there. The 23
// characters of b.substr(1) are not the full boundary and so are accepted.
TEST(MultipartFormDataTest, BoundaryTestsFindEveryOccurrence)
{
    const std::string b = "--------abcdefghijklmnop";
    MultipartFormData::StringPart s;
    const struct {
        std::string value;
        bool accepted;
    } strings[] = {{"x", true}, {b, false}, {"xx" + b, false}, {b + "yy", false}, {b.substr(1), true}};
    for (const auto& c : strings) {
        s.value = c.value;
        EXPECT_EQ(s.acceptsBoundary(b), c.accepted) << c.value;
    }
    // In a file the boundary may straddle two scan blocks.
    TempDir dir;
    // At kScanBlock - 5, five of the 24 boundary bytes lie in the first block and 19 in the
    // second. The other offsets cover the file's start, a block's start and the file's last bytes.
    for (size_t at : {size_t(0), size_t(MultipartFormData::kScanBlock - 5), size_t(MultipartFormData::kScanBlock),
                      size_t(3 * MultipartFormData::kScanBlock - b.size())}) {
        std::string content(3 * MultipartFormData::kScanBlock, 'z');
        content.replace(at, b.size(), b);
        MultipartFormData::FilePart f;
        f.path = dir.write("scan.bin", content);
        f.open();
        EXPECT_FALSE(f.acceptsBoundary(b)) << at;
    }
    MultipartFormData::FilePart clean;
    clean.path = dir.write("clean.bin", std::string(2 * MultipartFormData::kScanBlock, 'z'));
    clean.open();
    EXPECT_TRUE(clean.acceptsBoundary(b));
    // A part can be opened once; a second open throws.
    EXPECT_ANY_THROW(clean.open());
}

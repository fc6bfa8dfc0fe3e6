#include "ASIO/FileWriter.h"

#include "TestSupport/ReadFile.h"
#include "TestSupport/TempDir.h"
#include "TestSupport/WaitFor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::string pattern(size_t n)
{
    std::string s(n, '\0');
    uint32_t x = 12345;
    for (auto& c : s) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    return s;
}

struct OpenFile {
    explicit OpenFile(const std::string& path) : fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)) {}
    ~OpenFile()
    {
        if (fd >= 0) ::close(fd);
    }
    int fd;
};

const auto* bytes(const std::string& s, size_t at = 0)
{
    return reinterpret_cast<const uint8_t*>(s.data() + at);
}

} // namespace

// Pieces of odd sizes across several blocks (written by the thread) and a part-filled last one.
TEST(FileWriterTest, WritesEveryByteInOrder)
{
    TestSupport::TempDir dir;
    const std::string data = pattern(ASIO::FileWriter::kBlockSize * (ASIO::FileWriter::kMaxBlocks + 2) + 12345);
    const size_t pieces[] = {1, 16413, 7, ASIO::FileWriter::kBlockSize + 3, 65536};
    const std::string path = dir.file("out");
    {
        OpenFile f(path);
        ASSERT_GE(f.fd, 0);
        ASIO::FileWriter w(f.fd);
        size_t at = 0;
        for (size_t i = 0; at < data.size(); ++i) {
            size_t n = std::min(pieces[i % std::size(pieces)], data.size() - at);
            ASSERT_TRUE(w.append(bytes(data, at), static_cast<uint32_t>(n)));
            at += n;
        }
        ASSERT_TRUE(w.flush());
        EXPECT_EQ(w.error(), 0);
        EXPECT_TRUE(TestSupport::readFile(path) == data);
    }
}

// After a flush, truncate and seek(0), the file holds only what came after (a restart from 0).
TEST(FileWriterTest, SeekAfterFlushStartsOver)
{
    TestSupport::TempDir dir;
    const std::string first = pattern(ASIO::FileWriter::kBlockSize * 2 + 100);
    const std::string second = pattern(ASIO::FileWriter::kBlockSize + 77).substr(5);
    const std::string path = dir.file("out");
    OpenFile f(path);
    ASSERT_GE(f.fd, 0);
    ASIO::FileWriter w(f.fd);
    ASSERT_TRUE(w.append(bytes(first), static_cast<uint32_t>(first.size())));
    ASSERT_TRUE(w.flush());
    ASSERT_EQ(::ftruncate(f.fd, 0), 0);
    w.seek(0);
    ASSERT_TRUE(w.append(bytes(second), static_cast<uint32_t>(second.size())));
    ASSERT_TRUE(w.flush());
    EXPECT_TRUE(TestSupport::readFile(path) == second);
}

// A failed write is kept and reported by the calls after it, on the thread's path and on the
// caller's (a file smaller than a block).
TEST(FileWriterTest, AWriteFailureIsReported)
{
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    for (size_t size : {size_t(100), size_t(ASIO::FileWriter::kBlockSize) * (ASIO::FileWriter::kMaxBlocks + 3)}) {
        SCOPED_TRACE(size);
        int fd = ::open("/dev/full", O_WRONLY);
        ASSERT_GE(fd, 0);
        {
            ASIO::FileWriter w(fd);
            const std::string data = pattern(size);
            bool appended = true;
            for (size_t at = 0; at < data.size() && appended; at += 65536)
                appended = w.append(bytes(data, at), static_cast<uint32_t>(std::min<size_t>(65536, data.size() - at)));
            EXPECT_FALSE(w.flush());
            EXPECT_EQ(w.error(), ENOSPC);
            EXPECT_FALSE(w.append(bytes(data), 1));
        }
        ::close(fd);
    }
}

// A descriptor handed over is closed by the closer thread, flush() waits for it; one handed over
// last is closed before the destructor returns.
TEST(FileWriterTest, ClosesHandedOverDescriptors)
{
    TestSupport::TempDir dir;
    const std::string path = dir.file("out");
    OpenFile f(path);
    ASSERT_GE(f.fd, 0);
    int a = ::open(path.c_str(), O_RDONLY);
    int b = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    {
        ASIO::FileWriter w(f.fd);
        w.closeLater(a);
        const std::string data = pattern(100);
        ASSERT_TRUE(w.append(bytes(data), 100));
        ASSERT_TRUE(w.flush());
        EXPECT_EQ(::fcntl(a, F_GETFD), -1);
        EXPECT_TRUE(TestSupport::readFile(path) == data);
        w.closeLater(b);
    }
    EXPECT_EQ(::fcntl(b, F_GETFD), -1);
}

namespace {

// A connected loopback socket whose close() blocks (lingering on data its peer does not read) until
// the peer reads; peer: the other end.
struct LingeringSocket {
    int fd = -1, peer = -1;
    LingeringSocket()
    {
        int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener, 1) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
            ::close(listener);
            return;
        }
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) peer = ::accept(listener, nullptr, nullptr);
        ::close(listener);
        int small = 4096;
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        ::setsockopt(peer, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        const std::string chunk(4096, 'x');
        while (::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0) {}
        ::fcntl(fd, F_SETFL, 0);
        linger l{1, 60};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
    // Reads until the closed end's EOF.
    void drain()
    {
        char buf[65536];
        while (::recv(peer, buf, sizeof buf, 0) > 0) {}
    }
    ~LingeringSocket()
    {
        if (peer >= 0) ::close(peer);
    }
};

} // namespace

// A close that takes long (a large file's blocks being freed; here a lingering socket) holds up
// neither append() nor the writes; flush() waits for it.
TEST(FileWriterTest, ASlowCloseHoldsUpNoWrite)
{
    TestSupport::TempDir dir;
    const std::string path = dir.file("out");
    OpenFile f(path);
    ASSERT_GE(f.fd, 0);
    LingeringSocket slow;
    ASSERT_GE(slow.peer, 0);
    const std::string data = pattern(ASIO::FileWriter::kBlockSize * (ASIO::FileWriter::kMaxBlocks + 2));
    ASIO::FileWriter w(f.fd);
    w.closeLater(slow.fd);
    bool appended = false;
    std::thread feeder([&] { appended = w.append(bytes(data), static_cast<uint32_t>(data.size())); });
    const bool written = TestSupport::waitFor([&] {
        std::error_code ec;
        return std::filesystem::file_size(path, ec) >= data.size() - ASIO::FileWriter::kBlockSize;
    });
    slow.drain(); // lets the close end (in the old order, the writes too)
    feeder.join();
    EXPECT_TRUE(written) << "the writes waited for the close";
    EXPECT_TRUE(appended);
    ASSERT_TRUE(w.flush());
    EXPECT_TRUE(TestSupport::readFile(path) == data);
}

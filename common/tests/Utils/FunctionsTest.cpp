/*
 * Exercises the free helper functions for text, addresses, hex, files and thread priority. The
 * text tests are mostly tables of input and expected output; the file tests work in a temporary
 * directory held by their fixture. The priority tests change real kernel settings, so they do it
 * on threads of their own and read the result back from the system.
 */
#include "Utils/functions.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using Utils::StrSlice;

// The digits end at the end of the buffer whatever their number, so the returned slice starts
// somewhere inside d and is valid only as long as d. The largest value needs 20 digits.
TEST(FunctionsTest, FormatDecimal)
{
    struct Case {
        uint64_t v;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {1234567890, "1234567890"}, {18446744073709551615ull, "18446744073709551615"}};
    for (const Case& c : cases) {
        Utils::DecimalText d;
        StrSlice s = Utils::formatDecimal(d, c.v);
        EXPECT_EQ(s.str(), c.text);
        EXPECT_EQ(d.text.str(), c.text);
        EXPECT_EQ(s.end(), d.buf + sizeof(d.buf)); // written at the end of the buffer
    }
}

// Letters, digits and !$()*,-./_ pass unchanged; the other bytes tried become % and two upper-case
// hex digits. It works on bytes, not characters, so a two-byte UTF-8 letter gives two escapes. The
// result is appended, which the "pre=" in front checks.
TEST(FunctionsTest, UrlEncoding)
{
    struct Case {
        std::string in;
        const char* out;
    } cases[] = {
        {"a b~c", "a%20b%7Ec"},
        {"AZaz09!$()*,-./_", "AZaz09!$()*,-./_"},
        {"&=?+:@%'#", "%26%3D%3F%2B%3A%40%25%27%23"},
        {"{|}\x7f", "%7B%7C%7D%7F"},
        {"\xc3\xa9", "%C3%A9"},
        {std::string("a\0b", 3), "a%00b"},
    };
    for (const Case& c : cases) {
        std::string out = "pre=";
        Utils::appendUrlEncoded(out, StrSlice(c.in));
        EXPECT_EQ(out, std::string("pre=") + c.out);
    }
    std::string out;
    Utils::appendUrlEncoded(out, "x y");
    EXPECT_EQ(out, "x%20y");
}

// Exactly one slash ends up at the joint, whether the base, the segment, both or neither bring
// one. An empty segment adds nothing, not even a slash.
TEST(FunctionsTest, AppendPath)
{
    struct Case {
        const char* base;
        const char* seg;
        const char* out;
    } cases[] = {
        {"/api/", "/x", "/api/x"}, {"/api/", "x", "/api/x"},
        {"/api", "/x", "/api/x"},  {"/api", "x", "/api/x"},
        {"", "x", "/x"},           {"", "/x", "/x"},
        {"/api", "", "/api"},      {"https://h", "token", "https://h/token"},
    };
    for (const Case& c : cases) {
        std::string s = c.base;
        Utils::appendPath(s, StrSlice(c.seg));
        EXPECT_EQ(s, c.out) << c.base << " + " << c.seg;
    }
}

TEST(FunctionsTest, IPv4)
{
    // Just enough for the longest address, 15 characters and the NUL.
    char buf[16];
    EXPECT_STREQ(Utils::ipv4ToString(buf, sizeof(buf), 0x7F000001u), "127.0.0.1");
    EXPECT_STREQ(Utils::ipv4ToString(buf, sizeof(buf), 0xFFFFFFFFu), "255.255.255.255");
    struct Case {
        const char* text;
        uint32_t addr;
    } cases[] = {
        {"127.0.0.1", 0x7F000001u},      {"10.1.2.3", 0x0A010203u}, {"1.2", 0x01020000u}, {"", 0u},
        {"192.168.0.1:80", 0xC0A80001u}, {"1..4", 0x01000400u},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::parseIPv4(c.text), c.addr) << c.text;
    EXPECT_EQ(Utils::parseIPv4("10.0.0.1999", 8), 0x0A000001u);
    EXPECT_EQ(Utils::parseIPv4Text("10.0.0.7", 8), 0x0A000007u);
}

// A run of zero groups shrinks to "::", but a single zero group stays "0". When two runs are
// equally long, the first is shortened, as in 2001:db8::1:0:0:1.
TEST(FunctionsTest, IPv6)
{
    struct Case {
        uint16_t g[8];
        const char* text;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 1}, "::1"},
        {{0, 0, 0, 0, 0, 0, 0, 0}, "::"},
        {{0x2001, 0xdb8, 0, 0, 1, 0, 0, 1}, "2001:db8::1:0:0:1"},
        {{0x2001, 0xdb8, 0, 1, 1, 1, 1, 1}, "2001:db8:0:1:1:1:1:1"},
        {{0x2001, 0xdb8, 0, 0, 0, 1, 0, 0}, "2001:db8::1:0:0"},
        {{0xfe80, 0, 0, 0, 0xabc, 0, 0, 0}, "fe80::abc:0:0:0"},
        {{1, 0, 0, 0, 0, 0, 0, 0}, "1::"},
        {{0xFFFF, 0xABCD, 0x10, 0, 0, 0, 0, 0}, "ffff:abcd:10::"},
    };
    for (const Case& c : cases) {
        uint8_t a[16];
        // The function takes the address in network byte order, so the group 0x2001 becomes the
        // bytes 0x20, 0x01.
        for (int i = 0; i < 8; ++i) {
            a[2 * i] = static_cast<uint8_t>(c.g[i] >> 8);
            a[2 * i + 1] = static_cast<uint8_t>(c.g[i]);
        }
        char buf[48];
        EXPECT_STREQ(Utils::ipv6ToString(buf, a), c.text);
    }
}

TEST(FunctionsTest, Hex2Bin)
{
    TestSupport::LogCapture log;
    uint8_t out[8] = {};
    EXPECT_EQ(hex2bin("00aBfF7e", 8, out), 4u);
    EXPECT_EQ(std::memcmp(out, "\x00\xab\xff\x7e", 4), 0);
    EXPECT_TRUE(log.records().empty());

    // Five digits make two whole bytes; the fifth is left over and only logged.
    uint8_t odd[4] = {0, 0, 0, 0xEE};
    EXPECT_EQ(hex2bin("12345", odd), 2u);
    EXPECT_EQ(odd[0], 0x12);
    EXPECT_EQ(odd[1], 0x34);
    EXPECT_EQ(odd[2], 0); // the odd digit writes nothing
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].level, Log::PNC);
    EXPECT_EQ(log.records()[0].text, "hex2bin remain 1 chars");
    EXPECT_EQ(StrSlice(log.records()[0].file).baseName().str(), "functions.cpp");
}

// Lower case is the default and the third argument switches to upper case.
TEST(FunctionsTest, BytesToHexRoundTripsWithHex2Bin)
{
    const uint8_t bytes[] = {0x00, 0x0f, 0x10, 0xab, 0xff, 0x7e};
    EXPECT_EQ(Utils::bytesToHex(bytes, sizeof bytes), "000f10abff7e");
    EXPECT_EQ(Utils::bytesToHex(bytes, sizeof bytes, true), "000F10ABFF7E");
    EXPECT_EQ(Utils::bytesToHex(bytes, 0), "");
    uint8_t back[sizeof bytes] = {};
    EXPECT_EQ(hex2bin(Utils::bytesToHex(bytes, sizeof bytes).c_str(), back), sizeof bytes);
    EXPECT_EQ(std::memcmp(back, bytes, sizeof bytes), 0);
}

// nextLine() cuts the line off the front of the slice along with all line-break characters that
// follow it, so "two\n\n\rthree" yields no empty line between. A break at the very start does
// yield one empty line.
TEST(FunctionsTest, NextLine)
{
    StrSlice r("one\r\ntwo\n\n\rthree\rfour");
    std::vector<std::string> lines;
    while (!r.empty()) lines.push_back(Utils::nextLine(r).str());
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four"}));
    StrSlice blank("\r\nx");
    EXPECT_EQ(Utils::nextLine(blank).size(), 0);
    EXPECT_EQ(blank.str(), "x");
}

// The words point into the line itself, where each gets a terminating NUL, so the line must be
// writable and outlive them. Surrounding quotes are dropped; an escaped quote does not end the
// word, and its backslash stays in the text.
TEST(FunctionsTest, SplitArgsInPlace)
{
    char line[] = "cmd  \"two words\" 'q\\'x' last";
    std::vector<StrSlice> words;
    ASSERT_EQ(Utils::splitArgs(line, words), 4);
    EXPECT_STREQ(words[0].data(), "cmd");
    EXPECT_STREQ(words[1].data(), "two words");
    EXPECT_STREQ(words[2].data(), "q\\'x");
    EXPECT_STREQ(words[3].data(), "last");
    EXPECT_EQ(words[1].size(), 9);
}

// tmp must stay declared before dir, which is initialised from its path.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.empty());
    }
    std::string path(const char* name) const { return dir + "/" + name; }
    TestSupport::TempDir tmp{"tk-utils"};
    std::string dir = tmp.path;
};

TEST_F(FilesTest, StdioAndDescriptorsOnUtf8Paths)
{
    const std::string p = path("\xd0\xb6\xd1\x83\xd1\x80\xd0\xbd\xd0\xb0\xd0\xbb.txt");
    FILE* f = Utils::fopenUtf8(p.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fwrite("hello", 1, 5, f), 5u);
    std::fclose(f);

    int fd = Utils::openUtf8(p.c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    char buf[16] = {};
    EXPECT_EQ(Utils::readFull(fd, buf, sizeof(buf)), 5); // stops at end of file
    EXPECT_STREQ(buf, "hello");
    EXPECT_LT(Utils::writeFull(fd, "x", 1), 0); // read-only descriptor
    ::close(fd);
    // A failure comes back as the negated errno, here because the descriptor is already closed, so
    // a negative result can't be mistaken for a byte count.
    EXPECT_EQ(Utils::readFull(fd, buf, 1), -EBADF);

    EXPECT_EQ(Utils::fopenUtf8(path("missing/x").c_str(), "rb"), nullptr);
    EXPECT_EQ(Utils::openUtf8(path("missing").c_str(), O_RDONLY, 0), -1);
}

TEST_F(FilesTest, WriteFullRenameAndRemove)
{
    const std::string a = path("a"), b = path("b");
    int fd = Utils::openUtf8(a.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    // A single write() may take only part of a large block; writeFull() has to report the full
    // 1048576 bytes.
    std::string big(1 << 20, 'z');
    EXPECT_EQ(Utils::writeFull(fd, big.data(), big.size()), static_cast<int64_t>(big.size()));
    ::close(fd);

    // The new name comes first and the old one second: this moves a to b, as the two access()
    // checks confirm.
    EXPECT_TRUE(Utils::renameFileUtf8(b.c_str(), a.c_str()));
    EXPECT_NE(::access(b.c_str(), F_OK), -1);
    EXPECT_EQ(::access(a.c_str(), F_OK), -1);
    EXPECT_FALSE(Utils::renameFileUtf8(b.c_str(), a.c_str()));
    EXPECT_TRUE(Utils::removeFileUtf8(b.c_str()));
    EXPECT_FALSE(Utils::removeFileUtf8(b.c_str()));
}

// Append mode keeps the earlier text. A failed open sets failbit, so it shows as a state or as an
// exception, depending on the stream's exception mask.
TEST_F(FilesTest, OutputStream)
{
    std::ofstream out;
    Utils::openOutputStreamUtf8(out, path("s.txt").c_str(), std::ios_base::out | std::ios_base::trunc);
    ASSERT_TRUE(out.good());
    out << "line";
    out.close();
    std::ofstream app;
    Utils::openOutputStreamUtf8(app, path("s.txt").c_str(), std::ios_base::app);
    app << "+more";
    app.close();
    std::ifstream in(path("s.txt"));
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "line+more");

    std::ofstream bad;
    Utils::openOutputStreamUtf8(bad, path("no/such/dir").c_str());
    EXPECT_TRUE(bad.fail());
    std::ofstream throwing;
    throwing.exceptions(std::ios_base::failbit);
    EXPECT_THROW(Utils::openOutputStreamUtf8(throwing, path("no/such/dir").c_str()), std::ios_base::failure);
}

// Linux keeps a nice value per thread, read here through the kernel thread id. Level 1 maps to 19,
// level 2 to 0 and level 3 to -20; the unknown level 7 leaves the value as it was.
TEST(FunctionsTest, ThreadPriority)
{
    // On a thread of its own, so the test runner keeps its priority.
    std::thread t([] {
        const id_t tid = static_cast<id_t>(::syscall(SYS_gettid));
        errno = 0;
        Utils::setThreadPriority(pthread_self(), 1);
        EXPECT_EQ(::getpriority(PRIO_PROCESS, tid), 19);
        Utils::setThreadPriority(pthread_self(), 7); // no change
        EXPECT_EQ(::getpriority(PRIO_PROCESS, tid), 19);
        Utils::setThreadPriority(pthread_self(), 3);
        // Raising needs the privilege (or a nice limit); checked where the test runs with it.
        if (geteuid() == 0) {
            EXPECT_EQ(::getpriority(PRIO_PROCESS, tid), -20);
            Utils::setThreadPriority(pthread_self(), 2);
            EXPECT_EQ(::getpriority(PRIO_PROCESS, tid), 0);
        }
    });
    t.join();
}

// The second thread publishes its id and then sleeps on the condition variable, so it is sure to
// be alive while its priority is changed and read from here.
TEST(FunctionsTest, ThreadPriorityOfAnotherThread)
{
    std::mutex m;
    std::condition_variable cv;
    id_t tid = 0;
    bool done = false;
    std::thread t([&] {
        std::unique_lock<std::mutex> lock(m);
        tid = static_cast<id_t>(::syscall(SYS_gettid));
        cv.notify_all();
        cv.wait(lock, [&] { return done; });
    });
    {
        std::unique_lock<std::mutex> lock(m);
        // tid doubles as the ready flag. The predicate covers the case where the notification came
        // before this wait began.
        cv.wait(lock, [&] { return tid != 0; });
    }
    const int mine = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
    Utils::setThreadPriority(t.native_handle(), 1);
    EXPECT_EQ(::getpriority(PRIO_PROCESS, tid), 19);
    EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid))), mine); // only that thread
    {
        // Setting done under the mutex keeps the wake-up from slipping in between the other
        // thread's check and its sleep.
        std::lock_guard<std::mutex> lock(m);
        done = true;
    }
    cv.notify_all();
    t.join();
}

} // namespace

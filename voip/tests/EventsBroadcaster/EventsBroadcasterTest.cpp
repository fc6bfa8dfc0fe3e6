// Event records reach a listener's socket of this user only, byte for byte.
#include "EventsBroadcaster.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Binds a Unix stream socket at the path the broadcaster reports, lets it broadcast, then compares
// the exact bytes that arrived. The fixture points XDG_RUNTIME_DIR at a temporary directory first,
// because socketPath() follows that variable. One thread is enough: the backlog holds a connection
// and its data until next() accepts it, and each expected record comes over a connection of its
// own.
class Listener {
public:
    Listener(const std::string& path, mode_t mode)
    {
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        EXPECT_EQ(::listen(fd, 4), 0);
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
    }
    ~Listener() { ::close(fd); }
    // What the next queued connection wrote; "none" when nobody connected.
    std::string next()
    {
        const int c = ::accept(fd, nullptr, nullptr);
        // The listening socket is non-blocking, so an empty queue fails here at once instead of
        // hanging the test.
        if (c < 0) return "none";
        std::string out;
        char buf[64];
        ssize_t n;
        while ((n = ::read(c, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
        ::close(c);
        return out;
    }
    int fd = -1;
};

class EventsBroadcasterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        // Unset and empty both become "", and TearDown unsets the variable in either case.
        saved = old ? old : "";
        ::setenv("XDG_RUNTIME_DIR", dir.path.c_str(), 1);
    }
    void TearDown() override
    {
        if (saved.empty())
            ::unsetenv("XDG_RUNTIME_DIR");
        else
            ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    }
    TestSupport::TempDir dir{"tk-events"};
    std::string saved;
};

TEST_F(EventsBroadcasterTest, CaptureStartAndStopRecords)
{
    Listener l(EventsBroadcaster::socketPath(), 0600);
    const uint8_t on = 1, off = 0;
    EventsBroadcaster::broadcast(1, &on, 1);
    // A leading 1, the id, the payload length in two bytes with the low one first, then the
    // payload; the explicit 5 keeps the zero byte from ending the string.
    EXPECT_EQ(l.next(), std::string("\x01\x01\x01\x00\x01", 5));
    EventsBroadcaster::broadcast(0x101, &off, 1); // the id's low byte only
    EXPECT_EQ(l.next(), std::string("\x01\x01\x01\x00\x00", 5));
    EventsBroadcaster::broadcast(7, nullptr, 0);
    EXPECT_EQ(l.next(), std::string("\x01\x07\x00\x00", 4));
}

TEST_F(EventsBroadcasterTest, CaptureStateIsEventOneWithOneByte)
{
    Listener l(EventsBroadcaster::socketPath(), 0600);
    EventsBroadcaster::broadcastCaptureState(true);
    EXPECT_EQ(l.next(), std::string("\x01\x01\x01\x00\x01", 5));
    EventsBroadcaster::broadcastCaptureState(false);
    EXPECT_EQ(l.next(), std::string("\x01\x01\x01\x00\x00", 5));
}

TEST_F(EventsBroadcasterTest, NoListenerOrASocketOthersMayUseGetsNothing)
{
    EventsBroadcaster::broadcast(1, "x", 1); // no socket: dropped quietly
    // Mode 0666 lets group and others in, so no connection is made and next() finds none.
    Listener l(EventsBroadcaster::socketPath(), 0666);
    EventsBroadcaster::broadcast(1, "x", 1);
    EXPECT_EQ(l.next(), "none");
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(EventsBroadcaster::socketPath(), "");
    EventsBroadcaster::broadcast(1, "x", 1);
}

} // namespace

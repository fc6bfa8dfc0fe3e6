/*
 * Sends small event records to a local listener over a Unix stream socket in the user's runtime
 * directory, with a new connection for each event. The path and the socket's owner are checked
 * first, then the record is built, sent and the connection closed. Callers get no result: without
 * a listener the event is dropped, other failures are logged.
 */
#include "EventsBroadcaster.h"

#include "Log/Log.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

std::string EventsBroadcaster::socketPath()
{
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    // Unset and empty are alike: the empty path makes broadcast return without sending.
    if (!dir || !*dir) return {};
    return std::string(dir) + "/roduzoz.events";
}

void EventsBroadcaster::broadcast(uint32_t eventId, const void* payload, uint16_t length)
{
    const std::string path = socketPath();
    sockaddr_un addr{};
    // The path needs room for its closing NUL, so one of exactly sizeof sun_path is already too
    // long.
    if (path.empty() || path.size() >= sizeof addr.sun_path) return;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return; // no listener
    // lstat does not follow a symbolic link, so a link fails the socket test. Any group or other
    // permission bit refuses too: mode 0600 passes, 0660 does not.
    if (!S_ISSOCK(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
        LOG_FLT("Failed to send event(%u): events socket is not this user's alone", eventId);
        return;
    }
    // Four header bytes, then the payload; the length goes low byte first, so 300 (0x012C) is sent
    // as 2C 01. A started capture travels as 01 01 01 00 01.
    std::vector<uint8_t> record(4u + length);
    record[0] = 1;
    record[1] = static_cast<uint8_t>(eventId);
    record[2] = static_cast<uint8_t>(length & 0xFF);
    record[3] = static_cast<uint8_t>(length >> 8);
    if (length) std::memcpy(record.data() + 4, payload, length);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        LOG_FLT("Failed to send event(%u): socket failed with error=%d", eventId, errno);
        return;
    }
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd); // no one listens: dropped
        return;
    }
    size_t done = 0;
    while (done < record.size()) {
        // MSG_NOSIGNAL turns a listener's hang-up into an error instead of a SIGPIPE that would
        // end the process. A send may take only part of the record, so the loop goes on from done.
        const ssize_t n = ::send(fd, record.data() + done, record.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            LOG_FLT("Failed to send event(%u): write failed with error=%d", eventId, errno);
            break;
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

void EventsBroadcaster::broadcastCaptureState(bool started)
{
    const uint8_t state = started ? 1 : 0;
    broadcast(1, &state, 1);
}

#include "TKE/IPC/MessageQueue.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "Log/Logger.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace TKE::IPC {

namespace {

using Clock = std::chrono::steady_clock;

// The socket's address. A path longer than an address holds is reached through its folder's
// descriptor ("/proc/self/fd/<n>/<name>"), which *dirFd keeps open until the caller closes it.
bool makeAddress(const std::string& path, sockaddr_un& addr, int* dirFd)
{
    addr = {};
    addr.sun_family = AF_UNIX;
    *dirFd = -1;
    if (path.empty()) return false;
    std::string target = path;
    if (path.size() >= sizeof addr.sun_path) {
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos || slash == 0) return false;
        *dirFd = ::open(path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (*dirFd < 0) return false;
        target = "/proc/self/fd/" + std::to_string(*dirFd) + path.substr(slash);
    }
    if (target.size() >= sizeof addr.sun_path) {
        if (*dirFd >= 0) ::close(*dirFd);
        *dirFd = -1;
        return false;
    }
    std::memcpy(addr.sun_path, target.data(), target.size());
    return true;
}

struct FdCloser {
    int fd = -1;
    ~FdCloser()
    {
        if (fd >= 0) ::close(fd);
    }
};

int msLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until fd is ready for events or the deadline passes.
bool waitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, msLeft(deadline));
        if (n > 0) return true;
        if (n == 0 || errno != EINTR) return false;
    }
}

// The uid of the process at the other end, or -1.
long peerUid(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return -1;
    return static_cast<long>(cred.uid);
}

// Whatever an earlier run left at the path (its socket after a crash, or a planted file or empty
// folder): only the owner of the unique name removes it, so no live listener loses its socket.
void removeLeftover(const std::string& path)
{
    if (::unlink(path.c_str()) != 0 && errno == EISDIR) ::rmdir(path.c_str());
}

} // namespace

MessageQueue::MessageQueue(std::string name, uint32_t maxMessageSize, uint32_t maxMessages)
    : m_name(std::move(name)),
      m_maxMessageSize(maxMessageSize),
      m_maxMessages(maxMessages),
      m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{}

MessageQueue::~MessageQueue()
{
    stopListening();
    join();
    if (m_wake >= 0) ::close(m_wake);
}

void MessageQueue::setListener(MessageQueueListener* listener)
{
    std::lock_guard<std::recursive_mutex> g(m_listenerLock);
    m_listener = listener;
}

void MessageQueue::startListening()
{
    if (m_thread.joinable()) return;
    m_running.exchange(true);
    m_thread = std::thread([this] { receiveLoop(); });
}

void MessageQueue::stopListening()
{
    m_running.exchange(false);
    if (m_wake >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(m_wake, &one, sizeof one);
    }
    std::lock_guard<std::recursive_mutex> g(m_listenerLock);
    m_listener = nullptr;
}

void MessageQueue::join()
{
    if (m_thread.joinable()) m_thread.join();
}

void MessageQueue::setCreation(Creation c)
{
    std::lock_guard<std::mutex> g(m_stateLock);
    if (m_creation == Creation::Created && c == Creation::Failed) return; // the loop's end
    m_creation = c;
    m_stateChanged.notify_all();
}

bool MessageQueue::waitCreated()
{
    std::unique_lock<std::mutex> g(m_stateLock);
    if (!m_thread.joinable()) return m_creation == Creation::Created;
    m_stateChanged.wait(g, [this] { return m_creation != Creation::Pending; });
    return m_creation == Creation::Created;
}

void MessageQueue::receiveLoop()
{
    Log::Logger::setThreadName("APP_MQ");
    sockaddr_un addr{};
    FdCloser folder;
    int fd = -1;
    struct stat bound {};
    const char* failure = nullptr;
    if (!makeAddress(m_name, addr, &folder.fd)) {
        failure = "no socket address for the path";
    } else if ((fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) < 0) {
        failure = std::strerror(errno);
    } else {
        removeLeftover(m_name);
        // Pending connections beyond the backlog are refused: maxMessages wait at most.
        const int backlog = m_maxMessages > 0 ? static_cast<int>(m_maxMessages) - 1 : 0;
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
            ::chmod(m_name.c_str(), 0600) != 0 || ::listen(fd, backlog) != 0 || ::lstat(m_name.c_str(), &bound) != 0)
            failure = std::strerror(errno);
    }
    if (failure) {
        LOG_FLT("TKE::IPC::MessageQueue couldn't create message queue [%s]: %s", m_name.c_str(), failure);
        if (fd >= 0) ::close(fd);
        setCreation(Creation::Failed);
        LOG_INF("TKE::IPC message handler finished");
        return;
    }
    setCreation(Creation::Created);
    std::string buffer;
    while (m_running.load()) {
        pollfd p[2] = {{fd, POLLIN, 0}, {m_wake, POLLIN, 0}};
        const int n = ::poll(p, m_wake >= 0 ? 2 : 1, static_cast<int>(receiveWaitMs));
        if (n <= 0 || !m_running.load()) continue;
        if (p[0].revents & POLLIN) receiveOne(fd, buffer);
    }
    ::close(fd);
    // Our socket only: never one that a later owner made at the same path.
    struct stat now {};
    if (::lstat(m_name.c_str(), &now) == 0 && now.st_ino == bound.st_ino && now.st_dev == bound.st_dev)
        ::unlink(m_name.c_str());
    setCreation(Creation::Failed);
    LOG_INF("TKE::IPC message handler finished");
}

void MessageQueue::receiveOne(int listenFd, std::string& buffer)
{
    const int c = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (c < 0) return;
    const long uid = peerUid(c);
    if (uid != static_cast<long>(::getuid())) {
        LOG_WRN("TKE::IPC::MessageQueue refused a message of uid %ld", uid);
        ::close(c);
        return;
    }
    buffer.clear();
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kTransferMs);
    char chunk[8192];
    bool complete = false, tooLong = false;
    while (!complete && !tooLong && waitFor(c, POLLIN, deadline)) {
        const ssize_t n = ::read(c, chunk, sizeof chunk);
        if (n > 0) {
            buffer.append(chunk, static_cast<size_t>(n));
            tooLong = buffer.size() > m_maxMessageSize;
        } else if (n == 0) {
            complete = true;
        } else if (errno != EINTR && errno != EAGAIN) {
            break;
        }
    }
    ::close(c);
    if (!complete) {
        LOG_WRN("TKE::IPC::MessageQueue dropped an incomplete message (%zu bytes%s)", buffer.size(),
                tooLong ? ", too long" : "");
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> g(m_listenerLock);
        if (m_listener) m_listener->onMessage(buffer);
    }
    LOG_INF("TKE::IPC::MessageQueue message received: [%s]", Log::textSize(buffer).c_str());
}

bool MessageQueue::send(const std::string& text)
{
    sockaddr_un addr{};
    FdCloser folder;
    if (text.size() > m_maxMessageSize || !makeAddress(m_name, addr, &folder.fd)) {
        LOG_FLT("TKE::IPC::MessageQueue couldn't open message queue [%s]: %s", m_name.c_str(),
                text.size() > m_maxMessageSize ? "message too long" : "no socket address for the path");
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        LOG_FLT("TKE::IPC::MessageQueue couldn't open message queue [%s]: %s", m_name.c_str(), std::strerror(errno));
        return false;
    }
    bool sent = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        if (errno == EAGAIN)
            LOG_FLT("TKE::IPC::MessageQueue couldn't send message: [%s]",
                    Log::textSize(text).c_str()); // one waits already
        else
            LOG_FLT("TKE::IPC::MessageQueue couldn't open message queue [%s]: %s", m_name.c_str(),
                    std::strerror(errno));
    } else if (peerUid(fd) != static_cast<long>(::getuid())) {
        LOG_FLT("TKE::IPC::MessageQueue couldn't open message queue [%s]: %s", m_name.c_str(),
                "not owned by this user");
    } else {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kTransferMs);
        size_t done = 0;
        while (done < text.size() && waitFor(fd, POLLOUT, deadline)) {
            const ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
            if (n > 0)
                done += static_cast<size_t>(n);
            else if (n < 0 && errno != EINTR && errno != EAGAIN)
                break;
        }
        sent = done == text.size() && ::shutdown(fd, SHUT_WR) == 0;
        if (sent)
            LOG_INF("[MessageQueue] the message has been sent: [%s]", Log::textSize(text).c_str());
        else
            LOG_FLT("TKE::IPC::MessageQueue couldn't send message: [%s]", Log::textSize(text).c_str());
    }
    ::close(fd);
    return sent;
}

} // namespace TKE::IPC

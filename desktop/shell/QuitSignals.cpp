/*
 * Carries a signal from the handler to the event loop through a socket pair: onSignal() writes one
 * byte, the notifier wakes readSignal(), and that calls the quit hook outside signal context.
 */
#include "QuitSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The write end the handler uses; -1 when none is installed.
volatile sig_atomic_t g_writeFd = -1;

} // namespace

QuitSignals::QuitSignals(std::function<void(int)> quit) : m_quit(std::move(quit))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_fds) != 0) return;
    m_notifier = std::make_unique<QSocketNotifier>(m_fds[1], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { readSignal(); });
    // Set before the handlers are installed, so the first signal already finds its descriptor.
    g_writeFd = m_fds[0];
    struct sigaction sa {};
    sa.sa_handler = &QuitSignals::onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART | SA_RESETHAND;
    ::sigaction(SIGTERM, &sa, &m_oldTerm);
    ::sigaction(SIGINT, &sa, &m_oldInt);
}

QuitSignals::~QuitSignals()
{
    // Without a socket pair the constructor installed nothing, so there is nothing to undo.
    if (m_fds[0] < 0) return;
    ::sigaction(SIGTERM, &m_oldTerm, nullptr);
    ::sigaction(SIGINT, &m_oldInt, nullptr);
    // Cleared before the descriptors close, so the handler does not write to a closed one.
    g_writeFd = -1;
    m_notifier.reset();
    ::close(m_fds[0]);
    ::close(m_fds[1]);
}

void QuitSignals::onSignal(int signal)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const int fd = g_writeFd;
    const unsigned char number = static_cast<unsigned char>(signal);
    if (fd >= 0) {
        [[maybe_unused]] ssize_t n = ::write(fd, &number, 1);
    }
    errno = saved;
}

void QuitSignals::readSignal()
{
    unsigned char number = 0;
    // The socket does not block, so the loop ends once every waiting byte is read.
    while (::read(m_fds[1], &number, 1) == 1)
        if (m_quit) m_quit(number);
}

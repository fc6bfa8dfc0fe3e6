#pragma once
// DesktopTest::SoundServer: a private PulseAudio server with one null sink, reached through a
// socket in a folder of its own (PULSE_SERVER=address()); stopped and its folder removed at the
// end. ready() is false when the server did not come up within the guard's limit.
#include "DesktopTest/Child.h"
#include "DesktopTest/FileWait.h"

#include <sys/inotify.h>
#include <poll.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace DesktopTest {

class SoundServer {
public:
    SoundServer()
    {
        m_dir = makeTempDir("desktop-sound");
        const std::string socket = m_dir + "/native";
        const int fd = ::inotify_init1(IN_CLOEXEC);
        ::inotify_add_watch(fd, m_dir.c_str(), IN_CREATE);
        m_server = std::make_unique<Child>(
            std::vector<std::string>{"/usr/bin/pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                     "--use-pid-file=no", "--disable-shm=yes", "--log-target=stderr", "--log-level=0",
                                     "-L", "module-null-sink",
                                     "-L", "module-native-protocol-unix socket=" + socket + " auth-anonymous=1"},
            std::vector<std::string>{"HOME=" + m_dir, "XDG_RUNTIME_DIR=" + m_dir, "XDG_CONFIG_HOME=" + m_dir});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(socket) && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) > 0) {
                char buf[4096];
                [[maybe_unused]] ssize_t n = ::read(fd, buf, sizeof buf);
            }
        }
        ::close(fd);
        m_ready = std::filesystem::exists(socket);
        m_address = "unix:" + socket;
    }
    ~SoundServer()
    {
        m_server.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    bool ready() const { return m_ready; }
    const std::string& address() const { return m_address; }

private:
    std::string m_dir;
    std::string m_address;
    std::unique_ptr<Child> m_server;
    bool m_ready = false;
};

} // namespace DesktopTest

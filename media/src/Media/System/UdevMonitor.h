#pragma once
// Media::System::UdevMonitor: a udev monitor of one subsystem on a thread of its own, which waits on
// the monitor and a stop event and hands each event's action ("add", "remove", "change", ...) and
// device node (empty when the device has none) to the callback. Start fails (false) when udev
// cannot be reached; Stop returns once the thread has ended, so nothing the callback uses may be
// freed before it. Start and Stop on one thread.

#include <functional>
#include <string>
#include <thread>

struct udev;
struct udev_monitor;

namespace Media::System {

class UdevMonitor {
public:
    using Callback = std::function<void(const std::string& action, const std::string& node)>;

    UdevMonitor(std::string subsystem, std::string threadName);
    ~UdevMonitor();
    UdevMonitor(const UdevMonitor&) = delete;
    UdevMonitor& operator=(const UdevMonitor&) = delete;

    bool Start(Callback callback);
    void Stop();

private:
    void run(Callback callback);

    const std::string m_subsystem;
    const std::string m_threadName;
    ::udev* m_udev = nullptr;
    ::udev_monitor* m_monitor = nullptr;
    int m_stopEvent = -1;
    std::thread m_thread;
};

} // namespace Media::System

#pragma once
// Media::Video::Capture::VideoDeviceMonitor: tells when a camera arrives or goes away. The callback
// runs on the monitor's own thread; Stop returns once that thread has ended, so nothing the callback
// uses may be freed before Stop. UdevVideoDeviceMonitor follows udev's video4linux events;
// ScriptedVideoDeviceMonitor announces what a test tells it to (the synthetic camera's hot-plug).

#include <functional>
#include <string>

namespace Media::Video::Capture {

class VideoDeviceMonitor {
public:
    using Callback = std::function<void(bool arrival, const std::string& node)>;
    virtual ~VideoDeviceMonitor() = default;
    virtual bool Start(Callback callback) = 0;
    virtual void Stop() = 0;
};

} // namespace Media::Video::Capture

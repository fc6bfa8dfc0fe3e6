#pragma once
// Media::Video::Capture::ScriptedVideoDeviceMonitor: the hot-plug of the synthetic camera: Announce
// reports an arrival or removal on the monitor's own thread, as a real monitor would; AnnounceAll
// does so on every started one (the monitor an engine made for itself included).

#include "Media/Video/Capture/VideoDeviceMonitor.h"

#include "Utils/Mutex.h"

#include <condition_variable>
#include <deque>
#include <thread>
#include <utility>

namespace Media::Video::Capture {

class ScriptedVideoDeviceMonitor final : public VideoDeviceMonitor {
public:
    ~ScriptedVideoDeviceMonitor() override;
    bool Start(Callback callback) override;
    void Stop() override;
    void Announce(bool arrival, const std::string& node);
    // How many started monitors were told.
    static size_t AnnounceAll(bool arrival, const std::string& node);

private:
    Utils::Mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::pair<bool, std::string>> m_events TK_GUARDED_BY(m_mutex);
    bool m_stop TK_GUARDED_BY(m_mutex) = false;
    std::thread m_thread;
};

} // namespace Media::Video::Capture

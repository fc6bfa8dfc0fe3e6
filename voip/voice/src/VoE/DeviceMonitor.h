#pragma once
// qv::VoE::DeviceMonitor: notices changes of the system's audio devices and moves the voice engine
// to a suitable device again. A change notification (the device module's observer, any thread)
// arms a debounce: one check runs 500 ms after the first notification of a burst and compares a
// snapshot of the devices; a difference tells the host (the engine posts its refresh, which ends in
// onDevicesListChanged). In its own mode the checks run on the monitor's thread "WINADEVS" over a
// device module of its own; in manual mode nothing runs by itself: a test supplies the snapshot and
// the clock (advance). Listeners, re-selection and volume polls run on the engine's worker.
#include "VoE/DevicesListener.h"
#include "VoE/Types.h"

#include "Media/Audio/Devices/DeviceChangeObserver.h"
#include "Utils/Mutex.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace qv::VoE {

class DeviceMonitor final : public Media::Audio::Devices::DeviceChangeObserver {
public:
    struct Snapshot {
        Devices render, capture;
        Device defaultRender, defaultCapture;
        bool operator==(const Snapshot&) const = default;
    };
    // What the monitor asks of the voice engine.
    struct Host {
        std::function<void()> devicesChanged;         // any thread: post the refresh
        std::function<Devices(bool playout)> devices; // worker: the engine's lists
        std::function<void(const std::string&, bool playout, bool followsDefault)> select; // worker
        std::function<uint32_t(bool mic)> volume;                                          // worker: 0..255
    };
    struct Options {
        bool manual = false;
        std::function<Snapshot()> snapshot; // manual mode
        uint32_t debounceMs = 500;
        uint32_t firstCheckMs = 100;
    };

    DeviceMonitor(Host host, Options options);
    ~DeviceMonitor() override;

    // Device module observer (any thread).
    void onDevicesChanged() override;
    // Manual mode: the virtual clock moves to nowMs; a due check runs now.
    void advance(uint64_t nowMs);
    size_t checksRun() const;

    // Worker.
    void addListener(DevicesListener* listener);
    void removeListener(DevicesListener* listener);
    void close();
    void onDevicesListChanged();
    void onDeviceSelected(const Device& device, bool isRecord, bool followsDefault);
    void pollVolumes();
    void tick() { pollVolumes(); }
    Device currentDevice(bool isRecord) const { return isRecord ? m_recording : m_playout; }

private:
    void arm(uint64_t nowMs, uint32_t delayMs) TK_REQUIRES(m_lock);
    void check();
    Snapshot takeSnapshot();
    void reselect(bool playout);
    void runThread();
    uint64_t nowMs() const TK_REQUIRES(m_lock);

    Host m_host;
    Options m_options;
    Device m_recording, m_playout;
    bool m_recordingDefault = false, m_playoutDefault = false;
    int32_t m_lastMic = -1, m_lastSpeaker = -1;
    bool m_updating = false, m_retry = false;
    std::set<DevicesListener*> m_listeners;
    bool m_closed = false;

    mutable Utils::Mutex m_lock; // the debounce, the snapshot and the thread's stop flag
    std::condition_variable m_wake;
    bool m_pending TK_GUARDED_BY(m_lock) = false;
    uint64_t m_due TK_GUARDED_BY(m_lock) = 0;
    uint64_t m_virtualNow TK_GUARDED_BY(m_lock) = 0;
    size_t m_checks TK_GUARDED_BY(m_lock) = 0;
    Snapshot m_snapshot TK_GUARDED_BY(m_lock);
    bool m_stop TK_GUARDED_BY(m_lock) = false;
    std::thread m_thread;
    struct Own;
    std::unique_ptr<Own> m_own; // its own mode: the module it watches
};

} // namespace qv::VoE

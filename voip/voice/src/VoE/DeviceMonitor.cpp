/*
 * Turns bursts of device notifications into single checks and repairs the selections when the
 * devices have changed. onDevicesChanged arms a deadline, runThread or advance acts on it, and
 * check compares snapshots and tells the host. onDevicesListChanged later reselects both
 * directions through the host, and onDeviceSelected records what was chosen. m_lock covers the
 * deadline, the snapshot and the stop flag; listeners, selections and remembered volumes have no
 * lock and belong to the worker.
 */
#include "VoE/DeviceMonitor.h"

#include "Log/Log.h"
#include "Log/Logger.h"
#include "VoE/DeviceManager.h"

#include <algorithm>
#include <chrono>

namespace qv::VoE {

struct DeviceMonitor::Own {
    std::unique_ptr<DeviceManager> manager;
};

namespace {

// An endpoint without a name or an id is not one the monitor knows.
bool named(const Device& d)
{
    return !d.name.empty() && !d.guid.empty();
}

void dropUnnamed(Devices& list)
{
    list.erase(std::remove_if(list.begin(), list.end(), [](const Device& d) { return !named(d); }), list.end());
}

} // namespace

DeviceMonitor::DeviceMonitor(Host host, Options options) : m_host(std::move(host)), m_options(std::move(options))
{
    if (m_options.manual) {
        Utils::MutexLock guard(m_lock); // no other thread yet
        // The virtual clock starts at 0, so with the default options an advance to 100 or later
        // runs the first check.
        arm(0, m_options.firstCheckMs);
        return;
    }
    LOG_EVT("Starting system events listening...");
    try {
        m_thread = std::thread([this] { runThread(); });
    } catch (const std::exception&) {
        LOG_FLT("Failed to create devices monitor thread");
    }
    LOG_EVT("Started system events listening");
}

DeviceMonitor::~DeviceMonitor()
{
    if (m_options.manual) return;
    LOG_EVT("Stopping system events listening...");
    {
        // The flag is set under the lock so that the thread cannot test it, miss the notify and
        // then go to sleep.
        Utils::MutexLock guard(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
    LOG_EVT("Stopped system events listening");
}

uint64_t DeviceMonitor::nowMs() const
{
    if (m_options.manual) return m_virtualNow;
    using namespace std::chrono;
    // runThread turns m_due back into a steady_clock time point, so both have to use this clock
    // and milliseconds.
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// While a check is pending, further calls leave its deadline alone. With a delay of 500,
// notifications at 1000, 1200 and 1400 lead to one check at 1500.
void DeviceMonitor::arm(uint64_t now, uint32_t delayMs)
{
    if (m_pending) return;
    m_pending = true;
    m_due = now + delayMs;
}

void DeviceMonitor::onDevicesChanged()
{
    {
        Utils::MutexLock guard(m_lock);
        arm(nowMs(), m_options.debounceMs);
    }
    m_wake.notify_all();
}

void DeviceMonitor::advance(uint64_t now)
{
    bool due = false;
    {
        Utils::MutexLock guard(m_lock);
        m_virtualNow = now;
        due = m_pending && now >= m_due;
    }
    // check takes m_lock itself, so it runs after the guard is gone.
    if (due) check();
}

size_t DeviceMonitor::checksRun() const
{
    Utils::MutexLock guard(m_lock);
    return m_checks;
}

DeviceMonitor::Snapshot DeviceMonitor::takeSnapshot()
{
    Snapshot s;
    if (m_options.snapshot) {
        s = m_options.snapshot();
    } else if (m_own && m_own->manager) {
        m_own->manager->refresh();
        s.render = m_own->manager->playoutDevices();
        s.capture = m_own->manager->recordingDevices();
        s.defaultRender = m_own->manager->defaultPlayoutDevice();
        s.defaultCapture = m_own->manager->defaultRecordingDevice();
    }
    // Incomplete endpoints are removed before the comparison, so one that appears or vanishes does
    // not count as a change.
    dropUnnamed(s.render);
    dropUnnamed(s.capture);
    if (!named(s.defaultRender)) s.defaultRender = {};
    if (!named(s.defaultCapture)) s.defaultCapture = {};
    return s;
}

// The snapshot is taken and the host called without m_lock, so slow enumeration does not hold up
// notifying threads. The stored snapshot starts empty, so the first check reports a change if a
// named device is present.
void DeviceMonitor::check()
{
    Snapshot next = takeSnapshot();
    bool changed = false;
    {
        Utils::MutexLock guard(m_lock);
        ++m_checks;
        m_pending = false;
        if (!(next == m_snapshot)) {
            m_snapshot = std::move(next);
            changed = true;
        }
    }
    if (changed && m_host.devicesChanged) m_host.devicesChanged();
}

void DeviceMonitor::runThread()
{
    Log::Logger::setThreadName("WINADEVS");
    m_own = std::make_unique<Own>();
    // Made here so that the manager is built, used and destroyed on this one thread.
    m_own->manager = std::make_unique<DeviceManager>();
    auto module = m_own->manager->deviceModule();
    // A module that did not start watches nothing: no monitoring for the rest of the run.
    if (!module || !module->initialized()) {
        LOG_FLT("Failed to create audio device enumerator (%08x)", 0x80004005u);
        m_own.reset();
        return;
    }
    module->setDeviceChangeObserver(this);
    Utils::MutexLock lock(m_lock);
    arm(nowMs(), m_options.firstCheckMs);
    while (!m_stop) {
        if (!m_pending) {
            lock.wait(m_wake, [this]() TK_REQUIRES(m_lock) { return m_stop || m_pending; });
            continue;
        }
        const auto due = std::chrono::steady_clock::time_point(std::chrono::milliseconds(m_due));
        // Only m_stop ends this wait early; a wake from a new notification goes back to waiting
        // for the same deadline.
        if (lock.wait_until(m_wake, due, [this]() TK_REQUIRES(m_lock) { return m_stop; })) break;
        lock.unlock();
        check();
        lock.lock();
    }
    // The lock is given up first because a notification under way needs it, and the observer is
    // removed before the manager shuts the module down.
    lock.unlock();
    module->setDeviceChangeObserver(nullptr);
    m_own.reset();
}

void DeviceMonitor::addListener(DevicesListener* listener)
{
    const void* address = static_cast<void*>(listener);
    if (m_closed) {
        LOG_FLT("Failed to add listener(%p): DeviceMonitor is already closed", address);
        return;
    }
    if (!m_listeners.insert(listener).second) {
        LOG_EVT("DeviceMonitor's listener(%p) already exists", address);
        return;
    }
    LOG_EVT("DeviceMonitor got new listener(%p)", address);
    // The first listener clears the remembered volumes and so gets the current ones at once;
    // listeners added later wait for the next report.
    if (m_listeners.size() == 1) {
        m_lastMic = m_lastSpeaker = -1;
        pollVolumes();
    }
}

void DeviceMonitor::removeListener(DevicesListener* listener)
{
    if (m_listeners.erase(listener)) LOG_EVT("Removed DeviceMonitor's listener(%p)", static_cast<void*>(listener));
}

// Ends only the listener side: the monitor's thread runs on until the destructor stops it.
void DeviceMonitor::close()
{
    if (m_closed) return;
    LOG_EVT("Closing...");
    m_closed = true;
    while (!m_listeners.empty()) removeListener(*m_listeners.begin());
    LOG_EVT("Closed");
}

void DeviceMonitor::reselect(bool playout)
{
    Device& current = playout ? m_playout : m_recording;
    if (current.empty()) return;
    Devices list = m_host.devices ? m_host.devices(playout) : Devices{};
    if (list.empty()) {
        current = {};
        return;
    }
    const bool followsDefault = playout ? m_playoutDefault : m_recordingDefault;
    bool found = false;
    // A selection that follows the default skips the search, so found stays false and the front of
    // the list is taken. A chosen device that has vanished ends the same way, and the host is told
    // to follow the default.
    if (!followsDefault)
        for (const auto& d : list) found = found || d.guid == current.guid;
    const Device use = found ? current : list.front();
    if (use.empty()) {
        LOG_FLT(playout ? "No suitable playout device has been found" : "No suitable record device has been found");
        return;
    }
    if (m_host.select) m_host.select(use.guid, playout, !found);
}

void DeviceMonitor::onDevicesListChanged()
{
    LOG_EVT("DeviceMonitor got device list changed event");
    m_updating = true;
    m_retry = false;
    // onDeviceSelected sets m_retry when an attempt has to be repeated. Three attempts have two
    // pauses between them, about 100 ms of sleep on the worker.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        reselect(false);
        reselect(true);
        if (!m_retry) break;
        LOG_WRN("Failed to update devices");
        if (attempt < 3) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            m_retry = false;
        }
    }
    m_updating = false;
    m_retry = false;
    // The loop runs over a copy so that a listener may add or remove listeners during its call.
    for (auto* listener : std::set<DevicesListener*>(m_listeners)) {
        try {
            listener->onDevicesListChanged();
        } catch (const std::exception& e) {
            LOG_FLT("DeviceMonitor's listener(%p) failed to handle event about devices list changes: %s",
                    static_cast<void*>(listener), e.what());
        }
    }
}

void DeviceMonitor::onDeviceSelected(const Device& device, bool isRecord, bool followsDefault)
{
    Device& current = isRecord ? m_recording : m_playout;
    bool& follows = isRecord ? m_recordingDefault : m_playoutDefault;
    // During an update, a differing selection that does not follow the default is not recorded but
    // requests another attempt; after that, further changes in the same attempt are ignored.
    if ((!(device == current) || followsDefault != follows) && !m_retry) {
        if (m_updating && !followsDefault) {
            m_retry = true;
            return;
        }
        current = device;
        follows = followsDefault;
        LOG_EVT("Changed current %s device to %s:%s%s", isRecord ? "record" : "playout", device.name.c_str(),
                device.guid.c_str(), followsDefault ? " DEFAULT" : "");
    }
    // Forgetting the last values makes the next poll report even an unchanged percentage, as it
    // may belong to another device.
    m_lastMic = m_lastSpeaker = -1;
    pollVolumes();
}

void DeviceMonitor::pollVolumes()
{
    if (m_listeners.empty() || m_updating || !m_host.volume) return;
    auto report = [this](int32_t& last, bool isRecord) {
        const double volume = static_cast<float>(m_host.volume(isRecord));
        // The conversion truncates: 128 gives 50.2 and is reported as 50, while 127 gives 49.8 and
        // becomes 49.
        const auto percent = static_cast<int32_t>(volume / 255.0 * 100.0);
        if (percent == last) return;
        // Stored before the calls, so a listener that polls again does not trigger the same report
        // twice.
        last = percent;
        for (auto* listener : std::set<DevicesListener*>(m_listeners)) {
            LOG_EVT("%s volume is %d", isRecord ? "Record" : "Playout", percent);
            listener->onVolumeChanged(percent, isRecord);
        }
    };
    if (!m_recording.empty()) report(m_lastMic, true);
    if (!m_playout.empty()) report(m_lastSpeaker, false);
}

} // namespace qv::VoE

// The voice engine's devices, volumes, device listeners and players.
#include "Log/Log.h"
#include "VoE/Channel.h"
#include "VoE/DeviceManager.h"
#include "VoE/DeviceMonitor.h"
#include "VoE/Engine.h"
#include "VoE/Player.h"

#include <exception>

namespace qv::VoE {

namespace {

const char* direction(bool playout)
{
    return playout ? "playout" : "record";
}

// A manager read whose exception is logged with the reading's own text; the default stands then.
template <class R, class F>
R readOr(const char* what, const char* side, F read)
{
    try {
        return read();
    } catch (const std::exception& e) {
        LOG_FLT("Failed to get %s%s: %s", what, side, e.what());
        return R{};
    }
}

// A manager write, logged when done and with its own text when it throws.
template <class F>
void writeVolume(const char* side, uint32_t volume, F write)
{
    try {
        write();
        LOG_EVT("Set %s volume to %u", side, volume);
    } catch (const std::exception& e) {
        LOG_FLT("Failed to set %s volume: %s", side, e.what());
    }
}

} // namespace

void Engine::makeDeviceMonitor()
{
    std::weak_ptr<Engine> weak = weak_from_this();
    DeviceMonitor::Host host;
    host.devicesChanged = [weak] {
        if (auto self = weak.lock()) self->onDevicesChanged();
    };
    host.devices = [this](bool playout) {
        if (!m_deviceManager) return Devices{};
        return playout ? m_deviceManager->playoutDevices() : m_deviceManager->recordingDevices();
    };
    host.select = [this](const std::string& guid, bool playout, bool followsDefault) {
        selectDevice(guid, true, playout, followsDefault);
    };
    host.volume = [this](bool mic) -> uint32_t {
        if (!m_deviceManager) return 0;
        return mic ? m_deviceManager->micVolume() : m_deviceManager->speakerVolume();
    };
    m_deviceMonitor = std::make_shared<DeviceMonitor>(std::move(host), DeviceMonitor::Options{});
}

void Engine::selectDevice(const std::string& guid, bool applyToChannels, bool playout, bool isDefault)
{
    TK_DCHECK_RUN_ON(&m_loop.worker);
    if (!m_deviceManager) return;
    Device device;
    try {
        const bool found =
            playout ? m_deviceManager->setSpeakerDevice(guid) : m_deviceManager->setMicrophoneDevice(guid);
        if (!found) {
            LOG_FLT("Failed to set %s device: not found", direction(playout));
            return;
        }
        device = playout ? m_deviceManager->playoutDevice() : m_deviceManager->recordingDevice();
    } catch (const std::exception& e) {
        LOG_FLT("Failed to set %s device: %s", direction(playout), e.what());
        return;
    }
    LOG_EVT("Set %s device to [%s]: guid=%s", direction(playout), device.name.c_str(), device.guid.c_str());
    if (!applyToChannels) return;
    {
        // Never from a synchronous step (they hold the lock).
        Utils::MutexLock guard(m_loop.mutex);
        // Forced: a device that came back under the same guid is opened again.
        for (auto& [id, channel] : m_channels) {
            if (playout)
                channel->setPlayoutDevice(guid, true);
            else
                channel->setRecordDevice(guid, true);
        }
    }
    if (m_deviceMonitor) m_deviceMonitor->onDeviceSelected(device, !playout, isDefault);
}

Device Engine::getDefaultPlayoutDevice()
{
    return runSync<Device>("getDefaultPlayoutDevice",
                           [this] {
                               if (!m_deviceManager) return Device{};
                               return readOr<Device>("default ", "playout device",
                                                     [this] { return m_deviceManager->defaultPlayoutDevice(); });
                           })
        .value_or(Device{});
}

Device Engine::getDefaultRecordingDevice()
{
    return runSync<Device>("getDefaultRecordingDevice",
                           [this] {
                               if (!m_deviceManager) return Device{};
                               return readOr<Device>("default ", "record device",
                                                     [this] { return m_deviceManager->defaultRecordingDevice(); });
                           })
        .value_or(Device{});
}

Device Engine::getPlayoutDevice()
{
    return runSync<Device>("getPlayoutDevice",
                           [this] { return m_deviceManager ? m_deviceManager->playoutDevice() : Device{}; })
        .value_or(Device{});
}

Device Engine::getRecordingDevice()
{
    return runSync<Device>("getRecordingDevice",
                           [this] { return m_deviceManager ? m_deviceManager->recordingDevice() : Device{}; })
        .value_or(Device{});
}

Devices Engine::getPlayoutDevices()
{
    return runSync<Devices>("getPlayoutDevices",
                            [this] {
                                if (!m_deviceManager) return Devices{};
                                return readOr<Devices>("", "playout devices",
                                                       [this] { return m_deviceManager->playoutDevices(); });
                            })
        .value_or(Devices{});
}

Devices Engine::getRecordingDevices()
{
    return runSync<Devices>("getRecordingDevices",
                            [this] {
                                if (!m_deviceManager) return Devices{};
                                return readOr<Devices>("", "record devices",
                                                       [this] { return m_deviceManager->recordingDevices(); });
                            })
        .value_or(Devices{});
}

void Engine::setPlayoutDevice(const std::string& guid, bool applyToChannels, bool isDefault)
{
    if (!isStarted()) return;
    auto self = shared_from_this();
    post([self, guid, applyToChannels, isDefault] { self->selectDevice(guid, applyToChannels, true, isDefault); });
}

void Engine::setRecordingDevice(const std::string& guid, bool applyToChannels, bool isDefault)
{
    if (!isStarted()) return;
    auto self = shared_from_this();
    post([self, guid, applyToChannels, isDefault] { self->selectDevice(guid, applyToChannels, false, isDefault); });
}

uint32_t Engine::getMicVolume()
{
    return runSync<uint32_t>("getMicVolume",
                             [this] {
                                 if (!m_deviceManager) return 0u;
                                 return readOr<uint32_t>("", "mic volume",
                                                         [this] { return m_deviceManager->micVolume(); });
                             })
        .value_or(0u);
}

uint32_t Engine::getSpeakerVolume()
{
    return runSync<uint32_t>("getSpeakerVolume",
                             [this] {
                                 if (!m_deviceManager) return 0u;
                                 return readOr<uint32_t>("", "speaker volume",
                                                         [this] { return m_deviceManager->speakerVolume(); });
                             })
        .value_or(0u);
}

void Engine::setMicVolume(uint32_t volume)
{
    if (!isStarted()) return;
    auto self = shared_from_this();
    post([self, volume] {
        if (!self->m_deviceManager) return;
        writeVolume("mic", volume, [&] { self->m_deviceManager->setMicVolume(volume); });
    });
}

void Engine::setSpeakerVolume(uint32_t volume)
{
    if (!isStarted()) return;
    auto self = shared_from_this();
    post([self, volume] {
        if (!self->m_deviceManager) return;
        writeVolume("speaker", volume, [&] { self->m_deviceManager->setSpeakerVolume(volume); });
    });
}

void Engine::addDevicesListener(DevicesListener* listener)
{
    runSync<bool>("addDevicesListener", [this, listener] {
        if (m_deviceMonitor) m_deviceMonitor->addListener(listener);
        return true;
    });
}

void Engine::removeDevicesListener(DevicesListener* listener)
{
    runSync<bool>("removeDevicesListener", [this, listener] {
        if (m_deviceMonitor) m_deviceMonitor->removeListener(listener);
        return true;
    });
}

void Engine::onDevicesChanged()
{
    if (!isStarted()) return;
    auto self = shared_from_this();
    post([self] {
        if (self->m_deviceManager) self->m_deviceManager->refresh();
        {
            Utils::MutexLock guard(self->m_loop.mutex);
            for (auto& [id, channel] : self->m_channels) channel->refreshDevices();
        }
        if (self->m_deviceMonitor) self->m_deviceMonitor->onDevicesListChanged();
    });
}

int32_t Engine::createPlayer(const std::string& device, const std::string& path, bool loop, float volumeScaling)
{
    return runSync<int32_t>("createPlayer",
                            [this, device, path, loop, volumeScaling]() -> int32_t {
                                m_loop.mutex.assertHeld(); // runSync's steps hold the engine lock
                                auto player = std::make_shared<Player>();
                                player->setPlayoutDevice(device);
                                std::string error;
                                player->start(path, loop, volumeScaling, error);
                                if (!error.empty()) {
                                    LOG_FLT("Failed to create player: %s", error.c_str());
                                    return 0;
                                }
                                const auto id = static_cast<int32_t>(++m_idCounter);
                                m_players[id] = player;
                                LOG_EVT("Added player(%d,%p) for file(%s)", id, static_cast<void*>(player.get()),
                                        path.c_str());
                                return id;
                            })
        .value_or(0);
}

void Engine::destroyPlayer(int32_t id)
{
    runSync<bool>("destroyPlayer", [this, id] {
        m_loop.mutex.assertHeld(); // runSync's steps hold the engine lock
        auto it = m_players.find(id);
        if (it == m_players.end()) return true;
        it->second->stopOnWorker();
        LOG_EVT("Destroyed player(%d,%p)", id, static_cast<void*>(it->second.get()));
        m_players.erase(it);
        return true;
    });
}

} // namespace qv::VoE

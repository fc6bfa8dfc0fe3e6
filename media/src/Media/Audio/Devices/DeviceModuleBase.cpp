#include "Media/Audio/Devices/DeviceModuleBase.h"

#include "Log/Logger.h"

#include <algorithm>

namespace Media::Audio::Devices {

namespace {

int32_t deviceName(const std::vector<DeviceModuleBase::Device>& list, uint16_t index, std::string& name,
                   std::string& guid)
{
    if (index == AudioDeviceModule::kDefaultDevice) index = 0;
    if (index >= list.size()) return -1;
    name = list[index].name;
    guid = list[index].guid;
    return 0;
}

} // namespace

int32_t DeviceModuleBase::registerAudioCallback(AudioTransport* transport)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_transport = transport;
    return 0;
}

int16_t DeviceModuleBase::playoutDevices()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return int16_t(m_playoutList.size());
}

int16_t DeviceModuleBase::recordingDevices()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return int16_t(m_recordingList.size());
}

int32_t DeviceModuleBase::playoutDeviceName(uint16_t index, std::string& name, std::string& guid)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return deviceName(m_playoutList, index, name, guid);
}

int32_t DeviceModuleBase::recordingDeviceName(uint16_t index, std::string& name, std::string& guid)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return deviceName(m_recordingList, index, name, guid);
}

int32_t DeviceModuleBase::setPlayoutDevice(uint16_t index)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_playing || (index != kDefaultDevice && index >= m_playoutList.size())) return -1;
    m_playoutIndex = index == kDefaultDevice ? 0 : index;
    m_speakerInitialized = false;
    m_playoutInitialized = false;
    return 0;
}

int32_t DeviceModuleBase::setRecordingDevice(uint16_t index)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_recording || (index != kDefaultDevice && index >= m_recordingList.size())) return -1;
    m_recordingIndex = index == kDefaultDevice ? 0 : index;
    m_microphoneInitialized = false;
    m_recordingInitialized = false;
    return 0;
}

void DeviceModuleBase::setDeviceChangeObserver(DeviceChangeObserver* observer)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_observer = observer;
}

DeviceChangeObserver* DeviceModuleBase::observer() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_observer;
}

void DeviceModuleBase::setLists(std::vector<Device> playout, std::vector<Device> recording)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_playoutList = std::move(playout);
    m_recordingList = std::move(recording);
}

void DeviceModuleBase::pullPlayout(int16_t* samples, size_t count, int rate)
{
    std::lock_guard<std::mutex> lock(m_lock);
    size_t got = 0;
    if (!m_transport || m_transport->needMorePlayData(count, 2, 1, uint32_t(rate), samples, got, nullptr, nullptr) != 0)
        std::fill(samples, samples + count, int16_t(0));
}

std::string DeviceModuleBase::selectedGuid(bool playout) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto& list = playout ? m_playoutList : m_recordingList;
    const uint16_t index = playout ? m_playoutIndex : m_recordingIndex;
    return index < list.size() ? list[index].guid : std::string();
}

int32_t DeviceModuleBase::initSpeaker()
{
    if (!m_initialized || selectedGuid(true).empty()) return -1;
    m_speakerInitialized = true;
    return 0;
}

int32_t DeviceModuleBase::initMicrophone()
{
    if (!m_initialized || selectedGuid(false).empty()) return -1;
    m_microphoneInitialized = true;
    return 0;
}

int32_t DeviceModuleBase::initPlayout()
{
    if (m_playing) return 0;
    if (!m_speakerInitialized && initSpeaker() != 0) return -1;
    m_playoutInitialized = true;
    return 0;
}

int32_t DeviceModuleBase::initRecording()
{
    if (m_recording) return 0;
    if (!m_microphoneInitialized && initMicrophone() != 0) return -1;
    m_recordingInitialized = true;
    return 0;
}

int32_t DeviceModuleBase::maxSpeakerVolume(uint32_t& volume) const
{
    volume = kMaxVolume;
    return 0;
}

int32_t DeviceModuleBase::maxMicrophoneVolume(uint32_t& volume) const
{
    volume = kMaxVolume;
    return 0;
}

int32_t DeviceModuleBase::startStream(bool playout, const char* threadName, const std::function<bool()>& open,
                                      std::function<void()> loop)
{
    if (!(playout ? m_playoutInitialized : m_recordingInitialized)) return -1;
    std::atomic<bool>& on = playout ? m_playing : m_recording;
    if (on) return 0;
    if (!open()) return -1;
    on = true;
    if (loop)
        (playout ? m_playoutThread : m_captureThread) = std::thread([threadName, loop = std::move(loop)] {
            Log::Logger::setThreadName(threadName);
            loop();
        });
    return 0;
}

int32_t DeviceModuleBase::stopStream(bool playout, const std::function<void()>& wake,
                                     const std::function<void()>& close)
{
    if ((playout ? m_playing : m_recording).exchange(false) && wake) wake();
    std::thread& thread = playout ? m_playoutThread : m_captureThread;
    if (thread.joinable()) thread.join();
    close();
    (playout ? m_playoutInitialized : m_recordingInitialized) = false;
    return 0;
}

} // namespace Media::Audio::Devices

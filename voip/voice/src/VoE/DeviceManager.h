#pragma once
// qv::VoE::DeviceManager: one audio device module of the media layer with its playout and
// recording lists (the system default device first), the device selected in each direction,
// selection by guid (with or without restarting the stream) and volumes on the scale 0..255.
// The voice engine, every voice channel and every player have their own. Owner's thread only.
#include "VoE/Types.h"

#include "Media/Audio/Devices/AudioDeviceModule.h"

#include <functional>

namespace qv::VoE {

class DeviceManager {
public:
    using Module = RefObj::Ptr<Media::Audio::Devices::AudioDeviceModule>;
    // Where modules come from: the media layer's factory unless a test installs another.
    using ModuleFactory = std::function<Module()>;
    static void setModuleFactory(ModuleFactory factory);

    DeviceManager();
    explicit DeviceManager(Module module);
    ~DeviceManager();
    DeviceManager(const DeviceManager&) = delete;
    DeviceManager& operator=(const DeviceManager&) = delete;

    Module deviceModule() const { return m_module; }
    void refresh();

    Devices playoutDevices() const { return m_playout; }
    Devices recordingDevices() const { return m_recording; }
    const std::vector<int32_t>& playoutIndexes() const { return m_playoutIndexes; }
    Device defaultPlayoutDevice() const { return m_playout.empty() ? Device{} : m_playout.front(); }
    Device defaultRecordingDevice() const { return m_recording.empty() ? Device{} : m_recording.front(); }
    Device playoutDevice() const { return m_currentPlayout; }
    Device recordingDevice() const { return m_currentRecording; }

    // Engine selections (no stream restart) and stream switches; false when the guid is unknown.
    bool setSpeakerDevice(const std::string& guid);
    bool setMicrophoneDevice(const std::string& guid);
    bool setPlayoutDevice(const std::string& guid, bool restart);
    bool setRecordingDevice(const std::string& guid, bool restart);

    uint32_t speakerVolume() const;
    uint32_t micVolume() const;
    void setSpeakerVolume(uint32_t volume);
    void setMicVolume(uint32_t volume);

    // Volume conversions between 0..255 and the device's 0..max.
    static uint32_t toDevice(uint32_t value, uint32_t max);
    static uint32_t fromDevice(uint32_t value, uint32_t max);

private:
    enum class Variant { Speaker, Microphone, Playout, Record };
    void readList(bool playout);
    bool select(Variant variant, const std::string& guid, bool restart);
    uint32_t readVolume(bool speaker) const;
    void writeVolume(bool speaker, uint32_t volume);

    Module m_module;
    Device m_currentPlayout, m_currentRecording;
    Devices m_playout, m_recording;
    std::vector<int32_t> m_playoutIndexes, m_recordingIndexes;
};

} // namespace qv::VoE

#pragma once
// Media::Audio::Devices::DeviceModuleBase: what the device modules share. The playout and recording
// lists with name/guid lookup and selection by index (kDefaultDevice = the first entry), the
// registered transport and observer, the initialised/playing/recording state and the start and
// stop of the playout and capture threads. A module fills the lists from its back end and opens,
// runs and closes its own streams. m_lock guards the lists, the
// selections' changes, the transport and the observer.
#include "Media/Audio/Devices/AudioDeviceModule.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Media::Audio::Devices {

class DeviceModuleBase : public AudioDeviceModule {
public:
    struct Device {
        std::string name;
        std::string guid;
        bool operator==(const Device&) const = default;
    };

    int32_t registerAudioCallback(AudioTransport* transport) override;
    bool initialized() const override { return m_initialized; }

    int16_t playoutDevices() override;
    int16_t recordingDevices() override;
    int32_t playoutDeviceName(uint16_t index, std::string& name, std::string& guid) override;
    int32_t recordingDeviceName(uint16_t index, std::string& name, std::string& guid) override;
    int32_t setPlayoutDevice(uint16_t index) override;
    int32_t setRecordingDevice(uint16_t index) override;
    void setDeviceChangeObserver(DeviceChangeObserver* observer) override;

    // Needs init() and a selected device with a guid.
    int32_t initSpeaker() override;
    bool speakerIsInitialized() const override { return m_speakerInitialized; }
    int32_t initMicrophone() override;
    bool microphoneIsInitialized() const override { return m_microphoneInitialized; }

    int32_t initPlayout() override;
    bool playoutIsInitialized() const override { return m_playoutInitialized; }
    bool playing() const override { return m_playing; }

    int32_t initRecording() override;
    bool recordingIsInitialized() const override { return m_recordingInitialized; }
    bool recording() const override { return m_recording; }

    int32_t maxSpeakerVolume(uint32_t& volume) const override;
    int32_t maxMicrophoneVolume(uint32_t& volume) const override;

protected:
    DeviceModuleBase() = default;

    // Replaces both lists; the selections stay as indexes.
    void setLists(std::vector<Device> playout, std::vector<Device> recording);
    // The guid of the selected device; empty when the selection is past the list's end.
    std::string selectedGuid(bool playout) const;
    DeviceChangeObserver* observer() const;
    // Fills one block of mono playout from the transport; silence without one or when it fails.
    void pullPlayout(int16_t* samples, size_t count, int rate);
    // Starts one direction (playout or recording): needs its init (else -1), does nothing while it
    // runs; open() opens the device (false: -1), then loop runs on the direction's own thread,
    // named threadName. An empty loop starts no thread: the back end's own thread serves the
    // direction from the callbacks that open() set.
    int32_t startStream(bool playout, const char* threadName, const std::function<bool()>& open,
                        std::function<void()> loop);
    // Stops one direction: drops its flag, runs wake when it was on (wake may be empty), joins its
    // thread, runs close and drops its init.
    int32_t stopStream(bool playout, const std::function<void()>& wake, const std::function<void()>& close);

    mutable std::mutex m_lock;
    std::vector<Device> m_playoutList;
    std::vector<Device> m_recordingList;
    DeviceChangeObserver* m_observer = nullptr;
    AudioTransport* m_transport = nullptr;
    std::atomic<uint16_t> m_playoutIndex{0};
    std::atomic<uint16_t> m_recordingIndex{0};

    std::atomic<bool> m_initialized{false};
    std::atomic<bool> m_speakerInitialized{false};
    std::atomic<bool> m_microphoneInitialized{false};
    std::atomic<bool> m_playoutInitialized{false};
    std::atomic<bool> m_recordingInitialized{false};
    std::atomic<bool> m_playing{false};
    std::atomic<bool> m_recording{false};
    std::thread m_playoutThread;
    std::thread m_captureThread;
};

} // namespace Media::Audio::Devices

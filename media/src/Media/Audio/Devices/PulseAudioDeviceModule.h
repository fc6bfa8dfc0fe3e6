#pragma once
// Media::Audio::Devices::PulseAudioDeviceModule: devices of a PulseAudio server over a threaded main
// loop. Sinks are the playout devices and sources the recording devices, guid = the server's name,
// name = its description, the server's default first. Volumes: PA_VOLUME_NORM is 255. A
// subscription to sink, source and server events re-reads the lists on the loop thread and tells
// the observer once per change of the lists. Capture and playout run 48 kHz mono streams in 10 ms
// fragments on a capture and a playout thread; the capture reports the source's volume as the
// microphone level and applies the level the transport asks for. Control calls come from one
// owner thread.
#include "Media/Audio/Devices/AudioDeviceModule.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_operation;

namespace Media::Audio::Devices {

class PulseAudioDeviceModule final : public AudioDeviceModule {
public:
    struct Device {
        std::string name;
        std::string guid;
        bool operator==(const Device&) const = default;
    };
    struct Lists {
        std::vector<Device> sinks;
        std::vector<Device> sources;
        bool operator==(const Lists&) const = default;
    };

    static constexpr int kRate = 48000;

    // server: a PulseAudio server address; empty for the default one.
    explicit PulseAudioDeviceModule(std::string server = {});
    ~PulseAudioDeviceModule() override;

    int32_t registerAudioCallback(AudioTransport* transport) override;
    int32_t init() override;
    int32_t terminate() override;
    bool initialized() const override { return m_initialized; }

    int16_t playoutDevices() override;
    int16_t recordingDevices() override;
    int32_t playoutDeviceName(uint16_t index, std::string& name, std::string& guid) override;
    int32_t recordingDeviceName(uint16_t index, std::string& name, std::string& guid) override;
    int32_t setPlayoutDevice(uint16_t index) override;
    int32_t setRecordingDevice(uint16_t index) override;
    int32_t refreshDevices() override;
    void setDeviceChangeObserver(DeviceChangeObserver* observer) override;

    int32_t initSpeaker() override;
    bool speakerIsInitialized() const override { return m_speakerInitialized; }
    int32_t initMicrophone() override;
    bool microphoneIsInitialized() const override { return m_microphoneInitialized; }

    int32_t initPlayout() override;
    bool playoutIsInitialized() const override { return m_playoutInitialized; }
    int32_t startPlayout() override;
    int32_t stopPlayout() override;
    bool playing() const override { return m_playing; }

    int32_t initRecording() override;
    bool recordingIsInitialized() const override { return m_recordingInitialized; }
    int32_t startRecording() override;
    int32_t stopRecording() override;
    bool recording() const override { return m_recording; }

    int32_t maxSpeakerVolume(uint32_t& volume) const override;
    int32_t speakerVolume(uint32_t& volume) const override;
    int32_t setSpeakerVolume(uint32_t volume) override;
    int32_t maxMicrophoneVolume(uint32_t& volume) const override;
    int32_t microphoneVolume(uint32_t& volume) const override;
    int32_t setMicrophoneVolume(uint32_t volume) override;

    // Conversions between PulseAudio volumes and 0..255.
    static uint32_t toDevice(uint32_t volume);
    static uint32_t fromDevice(uint32_t volume);

private:
    // Reads the lists; the caller holds the loop lock (loop thread: asynchronous continuation).
    Lists readListsLocked();
    void waitLocked(pa_operation* op) const;
    static void onContextState(pa_context* c, void* self);
    static void onSubscription(pa_context* c, int type, uint32_t index, void* self);
    void checkListsOnLoop();
    std::string selectedSink() const;
    std::string selectedSource() const;
    int32_t readVolume(bool sink, uint32_t& volume) const;
    int32_t writeVolume(bool sink, uint32_t volume);
    void playoutLoop();
    void captureLoop();
    pa_stream* openStream(bool playback, const std::string& device);
    void closeStream(pa_stream*& stream);

    std::string m_server;
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    std::atomic<bool> m_initialized{false};

    // Owner thread (written under m_lock, read by the loop thread's callbacks under it).
    mutable std::mutex m_lock;
    Lists m_lists;
    DeviceChangeObserver* m_observer = nullptr;
    AudioTransport* m_transport = nullptr;
    uint16_t m_playoutIndex = 0;
    uint16_t m_recordingIndex = 0;

    // Loop thread: the lists as last seen by the subscription, and a re-read in flight.
    struct ListRead;
    std::unique_ptr<ListRead> m_pendingRead;
    Lists m_seen;
    bool m_checkPending = false;
    bool m_checkAgain = false;

    std::atomic<bool> m_speakerInitialized{false};
    std::atomic<bool> m_microphoneInitialized{false};
    std::atomic<bool> m_playoutInitialized{false};
    std::atomic<bool> m_recordingInitialized{false};
    std::atomic<bool> m_playing{false};
    std::atomic<bool> m_recording{false};
    // The source's volume as the capture thread reports it to the transport (0..255).
    std::atomic<uint32_t> m_micLevel{0};
    std::string m_captureSource;
    pa_stream* m_playStream = nullptr;
    pa_stream* m_recordStream = nullptr;
    std::thread m_playoutThread;
    std::thread m_captureThread;
};

} // namespace Media::Audio::Devices

#pragma once
// Media::Audio::Devices::AudioDeviceModule: the playout and recording devices of one pipeline.
// Devices are listed by index with a name and a guid; the list's first entry is the system
// default, and index kDefaultDevice names it too. Volumes run 0..maxVolume (255). Capture and
// playout run on the module's own threads in 10 ms blocks through the registered AudioTransport.
// Calls answer 0 or -1. Reference counted; control calls come from one owner thread.
#include "Media/Audio/AudioTransport.h"
#include "Media/Audio/Devices/DeviceChangeObserver.h"

#include "RefObj.h"

#include <cstdint>
#include <string>

namespace Media::Audio::Devices {

class AudioDeviceModule : public RefObj {
public:
    static constexpr uint16_t kDefaultDevice = 0xFFFF;
    static constexpr uint32_t kMaxVolume = 255;

    virtual int32_t registerAudioCallback(AudioTransport* transport) = 0;
    virtual int32_t init() = 0;
    virtual int32_t terminate() = 0;
    virtual bool initialized() const = 0;

    virtual int16_t playoutDevices() = 0;
    virtual int16_t recordingDevices() = 0;
    virtual int32_t playoutDeviceName(uint16_t index, std::string& name, std::string& guid) = 0;
    virtual int32_t recordingDeviceName(uint16_t index, std::string& name, std::string& guid) = 0;
    virtual int32_t setPlayoutDevice(uint16_t index) = 0;
    virtual int32_t setRecordingDevice(uint16_t index) = 0;
    // Re-reads the system's device lists; selections by index may then name other devices.
    virtual int32_t refreshDevices() = 0;
    virtual void setDeviceChangeObserver(DeviceChangeObserver* observer) = 0;

    virtual int32_t initSpeaker() = 0;
    virtual bool speakerIsInitialized() const = 0;
    virtual int32_t initMicrophone() = 0;
    virtual bool microphoneIsInitialized() const = 0;

    virtual int32_t initPlayout() = 0;
    virtual bool playoutIsInitialized() const = 0;
    virtual int32_t startPlayout() = 0;
    virtual int32_t stopPlayout() = 0;
    virtual bool playing() const = 0;

    virtual int32_t initRecording() = 0;
    virtual bool recordingIsInitialized() const = 0;
    virtual int32_t startRecording() = 0;
    virtual int32_t stopRecording() = 0;
    virtual bool recording() const = 0;

    virtual int32_t maxSpeakerVolume(uint32_t& volume) const = 0;
    virtual int32_t speakerVolume(uint32_t& volume) const = 0;
    virtual int32_t setSpeakerVolume(uint32_t volume) = 0;
    virtual int32_t maxMicrophoneVolume(uint32_t& volume) const = 0;
    virtual int32_t microphoneVolume(uint32_t& volume) const = 0;
    virtual int32_t setMicrophoneVolume(uint32_t volume) = 0;
};

} // namespace Media::Audio::Devices

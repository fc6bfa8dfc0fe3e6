#pragma once
// Media::Audio::Devices::FakeAudioDeviceModule: a device module without hardware, for tests and
// headless runs. Synthetic device lists that a script can change (each change tells the observer);
// the microphone gives a tone or loops a WAV file, optionally plus a delayed, attenuated copy of
// what was played (an echo path); playout goes into a bounded ring that tests read. 48 kHz mono,
// 10 ms blocks. Clock::RealTime runs one device thread while recording or playout is on (each
// 10 ms tick a capture block, then a playout block, as a sound server's loop hands them over);
// Clock::Manual runs nothing by itself and the test drives blocks with runCapture()/runPlayout() on
// its own thread. The tone comes from a sine recurrence started exactly at every block.
#include "Media/Audio/Devices/DeviceModuleBase.h"
#include "Media/Audio/Frame.h"
#include "Media/Audio/Mixer/WavFileSource.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Media::Audio::Devices {

class FakeAudioDeviceModule final : public DeviceModuleBase {
public:
    enum class Clock { RealTime, Manual };
    struct Options {
        Clock clock = Clock::RealTime;
        double toneHz = 1000;
        double toneAmplitude = 8000; // 0: a silent microphone
        std::string wavPath;         // when set, played in a loop instead of the tone
        size_t ringSamples = 48000 * 10;
        std::vector<Device> playout{{"Fake Speaker", "fake-speaker"}};
        std::vector<Device> recording{{"Fake Microphone", "fake-microphone"}};
    };

    static constexpr int kRate = 48000;

    explicit FakeAudioDeviceModule(Options options);
    ~FakeAudioDeviceModule() override;

    // Scripted device changes: the list changes and the observer hears of it once.
    void setPlayoutDeviceList(std::vector<Device> devices);
    void setRecordingDeviceList(std::vector<Device> devices);
    // A delayed, attenuated copy of each played block is added to the microphone.
    void setEchoPath(int delayMs, double gain);
    // Manual clock: one capture block / one playout block per call.
    void runCapture(int blocks);
    void runPlayout(int blocks);
    // Takes up to count of the played samples, oldest first.
    std::vector<int16_t> takePlayed(size_t count);
    size_t playedAvailable() const;
    uint16_t selectedPlayoutDevice() const { return m_playoutIndex; }
    uint16_t selectedRecordingDevice() const { return m_recordingIndex; }

    int32_t init() override;
    int32_t terminate() override;
    int32_t refreshDevices() override;

    // Needs no init(): any selected device of the list.
    int32_t initSpeaker() override;
    int32_t initMicrophone() override;

    int32_t startPlayout() override;
    int32_t stopPlayout() override;
    int32_t startRecording() override;
    int32_t stopRecording() override;

    int32_t speakerVolume(uint32_t& volume) const override;
    int32_t setSpeakerVolume(uint32_t volume) override;
    int32_t microphoneVolume(uint32_t& volume) const override;
    int32_t setMicrophoneVolume(uint32_t volume) override;

private:
    void captureBlock();
    void playoutBlock();
    void runThread();
    // Under m_control: the device thread runs while recording or playout is on; a stop returns once
    // the tick under way is done (not waited for on the device thread itself).
    void startThread();
    void afterStop();

    Options m_options;
    std::unique_ptr<Mixer::WavFileSource> m_wav;

    // Under m_lock too: the scripted lists in m_options, the ring and the echo.
    // The played samples from m_playedHead on, at most ringSamples of them.
    std::vector<int16_t> m_played;
    size_t m_playedHead = 0;
    std::deque<Frame> m_echo;
    size_t m_echoBlocks = 0;
    double m_echoGain = 0;

    std::atomic<uint32_t> m_speakerVolume{kMaxVolume};
    std::atomic<uint32_t> m_microphoneVolume{kMaxVolume / 2};
    long m_toneSample = 0; // capture side
    Frame m_mic;           // capture side

    std::mutex m_control; // starts and stops
    std::mutex m_tick;    // held by the device thread through a tick's blocks
    std::thread m_thread;
};

} // namespace Media::Audio::Devices

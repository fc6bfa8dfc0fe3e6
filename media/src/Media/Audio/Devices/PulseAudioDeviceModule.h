#pragma once
// Media::Audio::Devices::PulseAudioDeviceModule: devices of a PulseAudio server over a threaded main
// loop. Sinks are the playout devices and sources the recording devices, guid = the server's name,
// name = its description, the server's default first. Volumes: PA_VOLUME_NORM is 255. A
// subscription to sink, source and server events re-reads the lists on the loop thread and tells
// the observer once per change of the lists. Capture and playout run 48 kHz mono streams in 10 ms
// blocks, exchanged with the server 20 ms at a time: the capture on a thread of its own ("PAREC"),
// the playout on the loop thread ("PAPLAY"), which pulls the blocks from the transport straight
// into the stream's buffer when the server asks for more, so a block wakes no other thread. The
// loop thread also takes each whole capture fragment out of the stream as it arrives and hands it
// to the capture thread, which so never waits for the loop's lock nor wakes the loop to read. The capture reports the source's volume as the
// microphone level and applies the level the transport asks for. Control calls come from one
// owner thread.
#include "Media/Audio/Devices/DeviceModuleBase.h"
#include "Media/Audio/Frame.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_operation;

namespace Media::Audio::Devices {

class PulseAudioDeviceModule final : public DeviceModuleBase {
public:
    struct Lists {
        std::vector<Device> sinks;
        std::vector<Device> sources;
        bool operator==(const Lists&) const = default;
    };

    static constexpr int kRate = 48000;
    // The loop thread's name: it carries the playout.
    static constexpr const char* kLoopThreadName = "PAPLAY";

    // server: a PulseAudio server address; empty for the default one.
    explicit PulseAudioDeviceModule(std::string server = {});
    ~PulseAudioDeviceModule() override;

    int32_t init() override;
    int32_t terminate() override;
    int32_t refreshDevices() override;

    int32_t startPlayout() override;
    int32_t stopPlayout() override;
    int32_t startRecording() override;
    int32_t stopRecording() override;

    int32_t speakerVolume(uint32_t& volume) const override;
    int32_t setSpeakerVolume(uint32_t volume) override;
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
    int32_t readVolume(bool sink, uint32_t& volume) const;
    int32_t writeVolume(bool sink, uint32_t volume);
    // Loop thread: the playout stream's write request, answered in one write of 10 ms blocks.
    void fillPlayout(pa_stream* stream);
    // Loop lock held: the capture stream's delay and what is left of the playout's, in µs (0: not known).
    int64_t streamDelaysUsLocked(pa_stream* capture);
    // Loop thread: the capture stream has data; a whole fragment is moved to m_captured.
    void takeCapture(pa_stream* stream);
    // The capture thread is woken to see the stream ended or the recording stopped.
    void endCapture(bool ended);
    void captureLoop();
    pa_stream* openStream(bool playback, const std::string& device);
    void closeStream(pa_stream*& stream);
    // Loop lock held: when the capture stream records the monitor of a running sink, that sink has
    // rendered ahead at the latency it had before (up to 2 s for a null sink) and would hand the
    // stream its first data only when that runs out; restarted, it renders at the stream's latency.
    void restartMonitoredSinkLocked(pa_stream* capture);

    std::string m_server;
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;

    // Loop thread: the lists as last seen by the subscription, and a re-read in flight.
    struct ListRead;
    std::unique_ptr<ListRead> m_pendingRead;
    Lists m_seen;
    bool m_checkPending = false;
    bool m_checkAgain = false;

    // The source's volume as the capture thread reports it to the transport (0..255).
    std::atomic<uint32_t> m_micLevel{0};
    std::string m_captureSource;
    pa_stream* m_playStream = nullptr;
    Frame m_playoutBlock; // loop thread: a block when the stream lends no buffer of its own
    pa_stream* m_recordStream = nullptr;
    // The capture handed from the loop thread to the capture thread, under m_captureLock: the
    // samples taken, the streams' delays as of the newest of them, whether the stream ended.
    std::mutex m_captureLock;
    std::condition_variable m_captureWake;
    std::vector<int16_t> m_captured;
    int64_t m_capturedDelayUs = 0;
    bool m_captureEnded = false;
    // Under the loop lock: the playout's delay when last written (-1: no playout) and when (µs).
    int64_t m_playoutDelayUs = -1, m_playoutDelayAt = 0;
};

} // namespace Media::Audio::Devices

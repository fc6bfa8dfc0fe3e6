#pragma once
// qv::VoE::Player: plays a WAV file to a playout device, or records from a recording device, outside
// any call, on a small pipeline of its own (device manager, mixer, processing, audio state, call).
// Playing adds a FileSource to the mixer and opens a receive stream so the audio state plays out;
// recording opens a send stream so it captures. The player is the streams' transport and drops
// every packet. Public operations post their step to the voice engine and wait at most the
// engine's wait limit; the *OnWorker forms run on the engine's worker itself.
#include "Media/Streams/Call.h"
#include "Media/Streams/Transport.h"
#include "Utils/Mutex.h"

#include <boost/asio/steady_timer.hpp>

#include <memory>
#include <optional>
#include <string>

namespace qv::VoE {

class DeviceManager;
class Engine;
class FileSource;

class Player final : public Media::Streams::Transport, public std::enable_shared_from_this<Player> {
public:
    static constexpr uint32_t kSsrc = 0x1234;

    Player();
    ~Player() override;

    void setPlayoutDevice(const std::string& guid) { m_playoutDevice = guid; }
    void setRecordingDevice(const std::string& guid) { m_recordingDevice = guid; }
    // The step's error text when it failed (a file that is not there, a stream the call refused).
    [[nodiscard]] std::optional<std::string> play(const std::string& path, bool loop, float volumeScaling);
    [[nodiscard]] std::optional<std::string> record();
    void stop();
    bool isPlaying();
    int32_t getInputLevel();
    int32_t getOutputLevel();

    // On the worker.
    void start(const std::string& path, bool loop, float volumeScaling, std::string& error);
    void startRecording(std::string& error);
    void stopOnWorker();
    bool isPlayingOnWorker() const;
    int32_t levelOnWorker(bool input) const;

    bool SendRtp(const uint8_t*, size_t, const Media::Streams::PacketOptions&) override { return true; }
    bool SendRtcp(const uint8_t*, size_t) override { return true; }

private:
    template <class R>
    R awaited(const char* what, std::function<R(Player&)> step, R fallback);
    void createPipeline();
    void releasePipeline();
    // Takes the receive stream and the file source out of the pipeline.
    void dropPlayback();
    void armCheck();

    std::unique_ptr<Media::Streams::Call> m_call;
    RefObj::Ptr<Media::Audio::Mixer::AudioMixer> m_mixer;
    RefObj::Ptr<Media::Audio::Processing::AudioProcessing> m_processing;
    RefObj::Ptr<Media::Audio::AudioState> m_audioState;
    std::shared_ptr<DeviceManager> m_deviceManager;
    Media::Streams::AudioSendStream* m_sendStream = nullptr;
    Media::Streams::AudioReceiveStream* m_receiveStream = nullptr;
    std::string m_playoutDevice, m_recordingDevice;
    std::shared_ptr<FileSource> m_fileSource;
    // A waited step and the check's expiry run under it (two workers may serve the engine's loop).
    Utils::Mutex m_lock;
    std::shared_ptr<Engine> m_engine; // keeps the loop of the check timer
    std::unique_ptr<boost::asio::steady_timer> m_checkTimer;
    // Counts cancellations: an expiry already queued when the timer was cancelled carries an older
    // value and is taken as cancelled.
    uint64_t m_checkArming = 0;
};

} // namespace qv::VoE

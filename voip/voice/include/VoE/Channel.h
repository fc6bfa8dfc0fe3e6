#pragma once
// qv::VoE::Channel: the voice channel of one call, the audio media engine (type 1) that the media
// dispatcher drives through qv::VoiceControl. It owns the call's media-layer objects (its own
// device manager and module, processing with echo control and the noise-suppression step, mixer,
// audio state, call, one send stream whose SSRC is the conference session id and one receive
// stream that follows the SSRC that arrives) and its dual transport, which runs on the voice
// engine's loop. Every body runs on the voice engine's worker: requests that answer (setup, stop,
// levels, noise state) wait for their body at most the engine's wait limit, then log and give the
// default; the others post and return. Sounds (tones, line sounds) play through the mixer.
#include "MediaEngine.h"
#include "Utils/Result.h"
#include "VoE/Error.h"
#include "VoE/KrispAudio.h"
#include "VoE/Types.h"
#include "VoiceControl.h"

#include "Media/Audio/AudioState.h"
#include "Media/Audio/Processing/AudioProcessing.h"
#include "Media/Streams/Call.h"
#include "Utils/Mutex.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>

namespace qv {
class VoIPSession;
}

namespace qv::VoE {

class CustomAudioTransport;
class DeviceManager;
class Engine;
class FileSource;
class HeldSendTransport;

class Channel final : public MediaEngine, public VoiceControl {
public:
    struct Settings {
        Endpoint endpoint{boost::asio::ip::address_v4::any(), 0};
        uint32_t sessionId = 0;
        int32_t codec = -1;
        std::string playoutDevice;
        std::string recordingDevice;
        bool aloneCheck = false;
        uint32_t aloneTimeout = 0;
        bool leftAloneCheck = false;
        uint32_t leftAloneTimeout = 0;
        bool selfMute = false;
        bool setMedia = false; // the signalling's set-media request flag; stored only
        bool serverMute = false;
        bool playoutEnabled = true;
        bool recordingEnabled = true;

        bool operator==(const Settings&) const = default;
    };
    // Where the one alone report of a channel goes (false: nobody joined, true: everybody left).
    using AloneReport = std::function<void(bool leftAlone)>;

    Channel(uint32_t id, std::shared_ptr<Engine> engine);
    ~Channel() override;

    uint32_t getId() const { return m_id; }

    // VoiceControl (from the service loop).
    void setup(const VoiceControl::Settings& settings) override;
    // The last-digit flag marks the final digit of a digit string; the event is sent the same way.
    void sendDTMF(int32_t event, bool lastDigit) override;
    void setServerMute(bool on) override;
    void onSessionsChanged() override;
    int32_t inputLevel() const override { return const_cast<Channel*>(this)->getInputLevel(); }
    int32_t outputLevel() const override { return const_cast<Channel*>(this)->getOutputLevel(); }
    uint16_t noiseState() override { return getNoiseState(); }
    // One request on the engine's loop for all three, not one each.
    Readings readings(bool noise) override;
    bool volumes(uint32_t& microphone, uint32_t& speaker) override;

    void setup(const Settings& settings);
    int32_t getInputLevel();
    int32_t getOutputLevel();
    uint16_t getNoiseState();
    void playLineMuteSound(bool mute) override;
    void setAloneReport(AloneReport report) override;

    // MediaEngine.
    void onTransportSelected(int32_t transportType, bool selected) override;
    void onRTPPacket(const uint8_t* data, uint32_t size) override;
    void onRTCPPacket(const uint8_t* data, uint32_t size) override;
    void start() override;
    void stop() override;
    int32_t localPort() const override { return -1; }
    void onEncryptionChanged(bool on) override;

    // On the voice engine's worker (the two switches also from Engine::applyVQEConfig's caller).
    void onTick();
    void enableKrisp(bool on);
    // The voice-quality setting's echo control: the channel's echo controls pass audio unchanged while off.
    void enableEchoControl(bool on);
    std::shared_ptr<const std::atomic<bool>> echoControlSwitch() const { return m_echoControlOn; }
    void refreshDevices();
    void stopFileSource();
    // The repeating waiting and everybody-left tones (only once the streams started).
    void playRingingTone();
    void playBusyTone();
    void setPlayoutDevice(const std::string& guid, bool force);
    // Also applies the playout device again.
    void setRecordDevice(const std::string& guid, bool force);
    RefObj::Ptr<Media::Audio::Processing::AudioProcessing> audioProcessing() const { return m_processing; }
    // Tests: what the worker sees.
    bool isSendMuted() const { return m_sendMuted; }
    uint32_t localSsrc() const { return m_localSsrc; }
    uint32_t remoteSsrc() const { return m_remoteSsrc; }
    Media::Streams::Call* call() const { return m_call.get(); }
    std::shared_ptr<DeviceManager> deviceManager() const { return m_deviceManager; }
    bool lineSoundPlaying() const;

private:
    template <class R>
    R request(const char* what, std::function<R()> body, R fallback);
    void postBody(std::function<void(Channel&)> body);
    void setupBody(const Settings& settings, std::weak_ptr<VoIPSession> session, MediaEncryption::Ptr encryption)
        TK_REQUIRES(m_lock);
    void stopBody() TK_REQUIRES(m_lock);
    bool buildCall();
    void updateDestination(const Endpoint& endpoint);
    void applyDevices(const Settings& settings, bool force);
    // Selects the send codec, takes over the alone settings and the switches, evaluates presence.
    Utils::Result<void, Error> startStreams(const Settings& settings);
    void switchPlayout(bool enabled);
    void switchRecording(bool enabled);
    void serverMuteBody(bool on);
    void createSendStream(uint32_t ssrc, bool reconfigure);
    void destroySendStream();
    void createReceiveStream(uint32_t local, uint32_t remote);
    void destroyReceiveStream();
    void evaluateSendMute();
    void deliver(const uint8_t* data, uint32_t size);
    // Whether others are present in the conference; starts or stops the waiting and busy tones.
    void evaluateSessions();
    void playTone(const char* file);
    void removeFileSource();
    void fileSourceEnded();
    void reportAlone(bool leftAlone);
    void checkAnalogLevel();
    int32_t levelOf(bool input) const;
    // The noise processor's flags (0 without an enabled one); on the loop, channel mutex held.
    uint16_t noiseStateOnLoop() const;

    const uint32_t m_id;
    std::shared_ptr<Engine> m_engine;
    Settings m_settings;
    // A request's body runs under it (two workers may serve the engine's loop); the requester
    // waits on m_done with it.
    Utils::Mutex m_lock;
    std::condition_variable m_done;
    std::weak_ptr<VoIPSession> m_sessionRef;
    std::shared_ptr<DeviceManager> m_deviceManager;
    RefObj::Ptr<Media::Audio::Mixer::AudioMixer> m_mixer;
    RefObj::Ptr<Media::Audio::Processing::AudioProcessing> m_processing;
    RefObj::Ptr<Media::Audio::AudioState> m_audioState;
    std::unique_ptr<CustomAudioTransport> m_audioTransport;
    std::unique_ptr<HeldSendTransport> m_sendTransport; // the send stream's, in front of m_transport's adapter
    std::unique_ptr<Media::Streams::Call> m_call;
    Media::Streams::AudioSendStream* m_sendStream = nullptr;
    Media::Streams::AudioReceiveStream* m_receiveStream = nullptr;
    KrispAudio::Processor* m_krisp = nullptr; // owned by the processing module
    // Shared with the echo controls, which the processing module may keep longer than the channel.
    std::shared_ptr<std::atomic<bool>> m_echoControlOn = std::make_shared<std::atomic<bool>>(true);
    MediaEncryption::Ptr m_channelEncryption;
    std::string m_destinationText;
    int32_t m_destinationPortNumber = -1;
    std::string m_playoutGuid, m_recordingGuid;
    bool m_playoutGuidSet = false, m_recordingGuidSet = false;
    uint32_t m_localSsrc = 0;
    uint32_t m_remoteSsrc = 0;
    int32_t m_codec = -1;
    std::shared_ptr<FileSource> m_fileSource;
    AloneReport m_aloneReport;
    uint32_t m_aloneTicks = 0, m_leftAloneTicks = 0;
    int32_t m_micVolume = -1;
    int32_t m_analogLevel = -1;
    bool m_started = false;
    bool m_lineSoundPlayed = false;
    bool m_othersSeen = false;
    bool m_othersPresent = false;
    bool m_leftAlone = false;
    bool m_aloneReported = false;
    bool m_lineSoundMute = false;
    bool m_sendMuted = false;
    bool m_p2pConnected = false;
    bool m_configurable TK_GUARDED_BY(m_lock) = true;
    bool m_firstSetup TK_GUARDED_BY(m_lock) = true;
};

} // namespace qv::VoE

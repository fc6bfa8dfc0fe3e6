#pragma once
// qv::AudioEngine: the audio side of one VoIP client's current session as the call code sees it:
// the agent that audio reports reach, the devices chosen for the session, which reports are wanted
// (each is passed on only when its switch is on and the value changed), the agreed codec, and the
// AGC and noise-suppression settings it hands to the process-wide voice engine. Its setters and
// report inputs run on the VoIP service's thread, but the active speakers, which come on the
// thread that received them under the session's speakers lock (VoIPSession::speakersLock): the
// agent's attach and detach and the active-speakers switch change under that lock too. The VoIP
// client makes one per session through the voice engine's facade factory
// (VoE::AudioFacadeFactory).
#include "AudioFacade.h"
#include "VoE/Types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Utils {
class Mutex;
}

namespace qv {

class VoIPSession;

class AudioEngine : public AudioFacade {
public:
    struct State;

    // Holds the lock a facade state's active speakers are delivered under, the session's speakers
    // lock (nothing for no state or a state without a session): what a delivery reads of the
    // facade or of its agent changes under it.
    class DeliveryLock {
    public:
        explicit DeliveryLock(const State* state);
        ~DeliveryLock();
        DeliveryLock(const DeliveryLock&) = delete;
        DeliveryLock& operator=(const DeliveryLock&) = delete;

    private:
        Utils::Mutex* m_lock;
    };

    class Agent {
    public:
        Agent() = default;
        Agent(const Agent&) = delete;
        Agent& operator=(const Agent&) = delete;
        // Detaches from its facade.
        virtual ~Agent();
        // Detaches from its facade now; a derived agent calls it before its own members go.
        void detach();
        // These two on the thread that received the samples, under the delivery lock.
        virtual void onActiveSpeakers(const std::map<uint32_t, uint32_t>& speakers) { (void)speakers; }
        virtual void onActiveSpeaker(uint32_t id, uint32_t level) = 0;
        virtual void onAloneTimeout(bool leftAlone) { (void)leftAlone; }
        virtual void onReservedEvent() {}
        virtual void onAudioLevels(int32_t input, int32_t output) = 0;
        virtual void onVolumes(int32_t micPercent, int32_t speakerPercent) = 0;
        virtual void onPlayoutCheckLevel(const std::string& device, int32_t level, bool finished) = 0;
        virtual void onRecordingCheckLevel(const std::string& device, int32_t level) = 0;
        virtual void onNoiseSuppressionFeedback(bool voice, bool noise) = 0;

        // The facade state this agent is attached to; none when detached.
        State* engine = nullptr;
    };

    explicit AudioEngine(std::shared_ptr<VoIPSession> session);
    ~AudioEngine() override;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Detaches the agent attached before (whatever the argument), then attaches agent.
    void setAgent(Agent* agent);
    Agent* agent() const;
    // Detaches the agent and gives it to next when that is an audio engine too; next keeps its own
    // report switches (all off) until the call code switches them on.
    void handOverAgent(AudioFacade& next) override;

    void enableActiveSpeakers(bool on);
    void enableNoiseSuppressionFeedback(bool on);
    void enableAudioLevels(bool on);
    bool isAudioLevelsEnabled() const override;
    // Volume reports are never switched on: always false.
    bool isVolumesEnabled() const override;
    bool isNoiseSuppressionFeedbackEnabled() const override;

    // Session id → level (0..15) of the speakers the bridge names; the session calls it under its
    // speakers lock (the facade's delivery lock), which it must not take again.
    void onActiveSpeakers(const std::map<uint32_t, int32_t>& speakers) override;
    // The voice channel's feedback flags: voice in the low byte, noise in the high byte.
    void onNoiseSuppressionFeedback(uint16_t flags) override;
    void onNoiseSuppressionFeedback(bool voice, bool noise);
    void onAudioLevels(int32_t input, int32_t output) override;
    // Volumes 0..255.
    void onVolumes(uint32_t mic, uint32_t speaker) override;

    VoE::Devices getPlayoutDevices() const;
    VoE::Devices getRecordingDevices() const;
    VoE::Device getPlayoutDevice() const;
    VoE::Device getRecordingDevice() const;
    void setPlayoutDevice(const std::string& guid, bool isDefault);
    void setRecordingDevice(const std::string& guid, bool isDefault);

    void setAGC(bool enabled, int32_t mode);
    void setNoiseSuppression(bool enabled, int32_t level);

    void setAudioCodec(int32_t payloadType) override;
    void resetAudioCodec() override { setAudioCodec(-1); }
    int32_t getAudioCodec() const;

    bool isWelcomePromptEnabled() const override { return true; }
    bool isAllPromptsEnabled() const override { return true; }
    bool isAloneCheckEnabled() const override { return false; }
    bool isLeftAloneCheckEnabled() const override { return false; }
    uint32_t getAloneTimeout() const override { return 0; }
    uint32_t getLeftAloneTimeout() const override { return 0; }
    std::string playoutDeviceGuid() const override { return getPlayoutDevice().guid; }
    std::string recordingDeviceGuid() const override { return getRecordingDevice().guid; }
    bool isPlayoutEnabled() const override { return true; }
    bool isRecordingEnabled() const override { return true; }
    // The voice channel's one alone report, to the agent.
    void onAloneTimeout(bool leftAlone) override;

private:
    std::unique_ptr<State> m_state;
};

} // namespace qv

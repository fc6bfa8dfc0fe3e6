#pragma once
// TKE::Conf::APClient: the engine side of an audio preview. It owns the microphone check
// (recordingCheck, made with the client) and the current speaker test (playoutCheck, a new channel
// per test, which plays the test sound once), and the agent both report to; the agent writes the
// levels 0..9 into its preview's two words as level x 255 / 9 (the speaker's 0 once the sound
// ended). Each id goes through the media settings' effective-device rule and the resolved device
// becomes the voice engine's current one, standing for the system default when the given id was
// empty. A channel loses the agent before it stops or goes, so only the newest test reports.
// Owned by its preview; engine thread (the reports come from the VoIP service's loop).
#include "RefObj.h"
#include "VoE/AudioEngine.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qv {
class AudioCheckChannel;
} // namespace qv

namespace TKE {
class AudioPreview;
}

namespace TKE::Conf {

class APClient {
public:
    // Passes the check levels to the preview; every other report is ignored.
    class Agent final : public qv::AudioEngine::Agent {
    public:
        explicit Agent(AudioPreview* preview);
        ~Agent() override;

        void onActiveSpeakers(const std::map<uint32_t, uint32_t>&) override {}
        void onActiveSpeaker(uint32_t, uint32_t) override {}
        void onAloneTimeout(bool) override {}
        void onReservedEvent() override {}
        void onAudioLevels(int32_t, int32_t) override {}
        void onVolumes(int32_t, int32_t) override {}
        void onPlayoutCheckLevel(const std::string& device, int32_t level, bool finished) override;
        void onRecordingCheckLevel(const std::string& device, int32_t level) override;
        void onNoiseSuppressionFeedback(bool, bool) override {}

    private:
        RefObj::Ptr<AudioPreview> m_preview;
    };

    explicit APClient(AudioPreview* preview);
    virtual ~APClient();
    APClient(const APClient&) = delete;
    APClient& operator=(const APClient&) = delete;

    // The media settings' selected microphone and speaker, as openInDevice and openOutDevice.
    void start();
    void stop();
    void openInDevice(const std::string& id);
    void openOutDevice(const std::string& id);
    void testOutDevice(const std::string& id);

    static uint32_t scale(int32_t level) { return uint32_t(level < 0 ? 0 : level > 9 ? 9 : level) * 255u / 9u; }

private:
    std::shared_ptr<qv::AudioCheckChannel> recordingCheck;
    std::shared_ptr<qv::AudioCheckChannel> playoutCheck;
    std::unique_ptr<Agent> agent;
};

} // namespace TKE::Conf

#pragma once
// qv::AudioFacade: what a call's signalling asks of the call's audio facade (the voice engine's
// per-session audio engine implements it): the prompt switches of the start and media notices,
// the codec the call negotiated, the active speakers and the media engines' reports. Called on
// the service loop.
#include <cstdint>
#include <map>
#include <string>

namespace qv {

class AudioFacade {
public:
    virtual ~AudioFacade() = default;
    virtual bool isWelcomePromptEnabled() const = 0;
    virtual bool isAllPromptsEnabled() const = 0;
    virtual void setAudioCodec(int32_t codec) = 0;
    virtual void resetAudioCodec() = 0;
    // Session id → level (0..15) of the speakers the bridge names.
    virtual void onActiveSpeakers(const std::map<uint32_t, int32_t>& levels) = 0;
    virtual void onNoiseSuppressionFeedback(uint16_t /*flags*/) {}
    // The level readings (0..9) go here only while this is on.
    virtual bool isAudioLevelsEnabled() const { return false; }
    // The volumes and the noise-suppression feedback go to their reports only while these are on.
    virtual bool isVolumesEnabled() const { return false; }
    virtual bool isNoiseSuppressionFeedbackEnabled() const { return false; }
    virtual void onAudioLevels(int32_t /*input*/, int32_t /*output*/) {}
    virtual void onVolumes(uint32_t /*microphone*/, uint32_t /*speaker*/) {}
    // The watches a new voice channel is set up with, and their report (once per channel).
    virtual bool isAloneCheckEnabled() const { return false; }
    virtual uint32_t getAloneTimeout() const { return 0; }
    virtual bool isLeftAloneCheckEnabled() const { return false; }
    virtual uint32_t getLeftAloneTimeout() const { return 0; }
    // The guids of the devices the call has selected (empty: the voice engine's own).
    virtual std::string playoutDeviceGuid() const { return {}; }
    virtual std::string recordingDeviceGuid() const { return {}; }
    virtual bool isPlayoutEnabled() const { return true; }
    virtual bool isRecordingEnabled() const { return true; }
    virtual void onAloneTimeout(bool /*leftAlone*/) {}
    // A session's new facade replaces this one: its agent moves to next.
    virtual void handOverAgent(AudioFacade& /*next*/) {}
};

} // namespace qv

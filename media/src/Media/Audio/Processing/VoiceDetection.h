#pragma once
// Media::Audio::Processing::VoiceDetection: voice activity of the last capture block of an
// AudioProcessing. Setters answer a ProcessingError. Any thread.
namespace webrtc {
class VoiceDetection;
}

namespace Media::Audio::Processing {

class VoiceDetection {
public:
    enum Likelihood : int { kVeryLowLikelihood = 0, kLowLikelihood, kModerateLikelihood, kHighLikelihood };

    explicit VoiceDetection(webrtc::VoiceDetection* impl) : m_impl(impl) {}

    int enable(bool on);
    bool isEnabled() const;
    int setLikelihood(Likelihood likelihood);
    bool streamHasVoice() const;

private:
    webrtc::VoiceDetection* m_impl;
};

} // namespace Media::Audio::Processing

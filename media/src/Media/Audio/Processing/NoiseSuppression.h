#pragma once
// Media::Audio::Processing::NoiseSuppression: the noise suppressor of an AudioProcessing, at four
// levels. Setters answer a ProcessingError; a level outside the enum is refused. Any thread.
namespace webrtc {
class NoiseSuppression;
}

namespace Media::Audio::Processing {

class NoiseSuppression {
public:
    enum Level : int { kLow = 0, kModerate, kHigh, kVeryHigh };

    explicit NoiseSuppression(webrtc::NoiseSuppression* impl) : m_impl(impl) {}

    int enable(bool on);
    bool isEnabled() const;
    int setLevel(Level level);
    Level level() const;
    // Probability of speech in the last capture block, 0..1.
    float speechProbability() const;

private:
    webrtc::NoiseSuppression* m_impl;
};

} // namespace Media::Audio::Processing

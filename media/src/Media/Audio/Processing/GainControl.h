#pragma once
// Media::Audio::Processing::GainControl: the first-generation automatic gain control of an
// AudioProcessing in three modes. In adaptive analog mode the caller gives the microphone's analog
// level (0..255) before each capture block and reads the recommended level after it. Setters
// answer a ProcessingError; a mode outside the enum is refused. Any thread.
#include <atomic>

namespace webrtc {
class GainControl;
}

namespace Media::Audio::Processing {

class GainControl {
public:
    enum Mode : int { kAdaptiveAnalog = 0, kAdaptiveDigital, kFixedDigital };
    static constexpr int kInitialAnalogLevel = 128;

    explicit GainControl(webrtc::GainControl* impl) : m_impl(impl) {}

    int enable(bool on);
    bool isEnabled() const;
    int setMode(Mode mode);
    Mode mode() const;
    // The analog level of the next capture block, within the analog limits.
    int setStreamAnalogLevel(int level);
    // The level recommended after the last capture block (the given level when not analog).
    int streamAnalogLevel() const;
    int setAnalogLevelLimits(int minimum, int maximum);
    int setTargetLevelDbfs(int level);
    int setCompressionGainDb(int gain);
    int enableLimiter(bool on);

private:
    friend class AudioProcessing;
    // Before a capture block in analog mode: repeats the last recommended level when the caller
    // gave none for this block, so a block is never refused for it.
    void prepareStream();
    void streamDone();

    webrtc::GainControl* m_impl;
    std::atomic<int> m_level{kInitialAnalogLevel};
    std::atomic<bool> m_levelSet{false};
};

} // namespace Media::Audio::Processing

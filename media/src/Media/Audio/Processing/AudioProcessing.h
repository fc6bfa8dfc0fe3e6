#pragma once
// Media::Audio::Processing::AudioProcessing: the capture processing of one voice pipeline. High-pass
// filter, noise suppression, gain control, voice detection and level estimation run in
// webrtc-audio-processing; echo control runs in the factory's EchoControl (before the library's
// steps), and a capture post-processing step runs last. A 48 kHz mono capture goes through echo
// control and the library on its 0-8 kHz band at 16 kHz (BandSplit): the echo control is made for
// 16 kHz, render is converted to it, and the band above gets the gain the low band was given. processStream() runs on the capture
// thread, processReverseStream() on the playout thread, everything else on any thread.
// Made by AudioProcessingBuilder; reference counted.
#include "Media/Audio/Frame.h"
#include "Media/Audio/Processing/AudioBuffer.h"
#include "Media/Audio/Processing/BandSplit.h"
#include "Media/Audio/Processing/CustomProcessing.h"
#include "Media/Audio/Processing/EchoControlFactory.h"
#include "Media/Audio/Processing/GainControl.h"
#include "Media/Audio/Processing/NoiseSuppression.h"
#include "Media/Audio/Processing/ProcessingError.h"
#include "Media/Audio/Processing/VoiceDetection.h"
#include "Media/Audio/Resampler.h"

#include "RefObj.h"

#include <memory>
#include <mutex>
#include <optional>

namespace webrtc {
class AudioProcessing;
}

namespace Media::Audio::Processing {

class AudioProcessing : public RefObj {
public:
    struct Config {
        // Echo cancellation by this layer's EchoCanceller; an echo-control factory given to the
        // builder runs whatever this switch says.
        struct {
            bool enabled = false;
        } echoCanceller;
        struct {
            bool enabled = false;
        } highPassFilter;
        // NOTE: the library has no second-generation gain controller. These switches are stored
        // and logged only; the first-generation GainControl does the work.
        struct {
            bool enabled = false;
            struct {
                bool enabled = false;
            } adaptiveDigital;
        } gainController2;
        struct {
            bool enabled = false;
        } levelEstimation;
        // Stored only: no residual echo detector in this layer.
        struct {
            bool enabled = true;
        } residualEchoDetector;
        struct {
            bool enabled = false;
        } voiceDetection;

        bool operator==(const Config& o) const;
    };

    struct Statistics {
        std::optional<int> outputRmsDbfs; // -127..0 over the blocks since the last call
        std::optional<bool> voiceDetected;
        std::optional<double> echoReturnLoss;
        std::optional<double> echoReturnLossEnhancement;
        std::optional<int> delayMs;
    };

    ~AudioProcessing() override;

    Config config() const;
    void applyConfig(const Config& config);

    NoiseSuppression* noiseSuppression() { return &m_noiseSuppression; }
    GainControl* gainControl() { return &m_gainControl; }
    VoiceDetection* voiceDetection() { return &m_voiceDetection; }

    // Processes one capture block in place. A rate other than 8, 16, 32 or 48 kHz is refused
    // (kBadSampleRateError) and the frame left as it was.
    int processStream(Frame& frame);
    // Hands one render block to the echo control, converted to the processing rate (the frame is
    // not changed).
    int processReverseStream(Frame& frame);
    int setStreamDelayMs(int delayMs);

    int numInputChannels() const;
    int numReverseChannels() const;
    // Rate of the capture blocks processed; 0 before the first block.
    int processingRate() const;

    // Resets the level estimate: each call covers the blocks since the previous one.
    Statistics statistics();

private:
    friend class AudioProcessingBuilder;
    AudioProcessing(std::unique_ptr<CustomProcessing> postProcessing,
                    std::unique_ptr<EchoControlFactory> echoControlFactory);

    void applyConfigLocked(const Config& config);
    void reinitializeCapture(int sampleRate, int channels);

    std::unique_ptr<webrtc::AudioProcessing> m_apm;
    NoiseSuppression m_noiseSuppression;
    GainControl m_gainControl;
    VoiceDetection m_voiceDetection;

    mutable std::mutex m_lock;
    Config m_config;
    std::unique_ptr<CustomProcessing> m_postProcessing;
    std::unique_ptr<EchoControlFactory> m_echoControlFactory;
    std::unique_ptr<EchoControlFactory> m_defaultEchoFactory;
    std::unique_ptr<EchoControl> m_echoControl;
    std::unique_ptr<AudioBuffer> m_captureBuffer;
    std::unique_ptr<AudioBuffer> m_postBuffer;
    std::unique_ptr<AudioBuffer> m_renderBuffer;
    std::unique_ptr<BandSplit> m_split;
    Frame m_band; // the low band of a split capture block
    int m_processingRate = 0;
    int m_bandRate = 0;
    int m_inputChannels = 1;
    int m_reverseChannels = 1;
    bool m_voiceDetected = false;
    bool m_captureIdle = false; // the last capture block met no step
    Resampler m_renderResampler;
};

} // namespace Media::Audio::Processing

#pragma once
// Media::Audio::Processing::EchoControl: an echo canceller plugged into AudioProcessing. Render
// analysis comes from the playout thread, the capture operations from the capture thread; an
// implementation keeps the two apart. Made by an EchoControlFactory for one processing rate.
#include "Media/Audio/Processing/AudioBuffer.h"

namespace Media::Audio::Processing {

class EchoControl {
public:
    struct Metrics {
        double echoReturnLoss = 0;            // dB, render level over echo level in the capture
        double echoReturnLossEnhancement = 0; // dB, echo removed by the canceller
        int delayMs = 0;                      // estimated echo path delay
    };

    virtual ~EchoControl() = default;

    virtual void analyzeRender(AudioBuffer& render) = 0;
    virtual void analyzeCapture(AudioBuffer& capture) = 0;
    virtual void processCapture(AudioBuffer& capture, bool echoPathChange) = 0;
    virtual Metrics metrics() const = 0;
    virtual void setAudioBufferDelay(int delayMs) = 0;
    // 10 ms blocks by which the capture processCapture() gives out lags the one it takes.
    virtual size_t outputLagBlocks() const { return 0; }
    // False while the control lets every block through untouched: the module then spares it the
    // block (from either thread).
    virtual bool active() const { return true; }
};

} // namespace Media::Audio::Processing

#include "Media/Audio/Processing/AudioProcessing.h"

#include "Media/Audio/TraceLog.h"
#include "Media/Audio/Processing/EchoCancellerFactory.h"

#include <webrtc/modules/audio_processing/include/audio_processing.h>
#include <webrtc/modules/interface/module_common_types.h>

namespace Media::Audio::Processing {

namespace {

// The library's noise suppressor gives its blocks out this many 16 kHz samples late (its analysis
// window is 256 samples long, its block 160).
constexpr size_t kNoiseSuppressionDelay = 96;

bool nativeRate(int rate)
{
    return rate == 8000 || rate == 16000 || rate == 32000 || rate == 48000;
}

void toLibraryFrame(const Frame& frame, webrtc::AudioFrame& out)
{
    out.UpdateFrame(-1, frame.timestamp(), frame.samples().data(), frame.samplesPerChannel(), frame.sampleRate(),
                    webrtc::AudioFrame::kNormalSpeech, webrtc::AudioFrame::kVadUnknown, frame.channels());
}

// NOTE: the library turns its experimental gain control on by default; that one ignores the mode,
// the limits and the targets of GainControl, so it stays off.
webrtc::AudioProcessing* createLibraryModule()
{
    webrtc::Config config;
    config.Set<webrtc::ExperimentalAgc>(new webrtc::ExperimentalAgc(false));
    return webrtc::AudioProcessing::Create(config);
}

} // namespace

bool AudioProcessing::Config::operator==(const Config& o) const
{
    return echoCanceller.enabled == o.echoCanceller.enabled && highPassFilter.enabled == o.highPassFilter.enabled &&
           gainController2.enabled == o.gainController2.enabled &&
           gainController2.adaptiveDigital.enabled == o.gainController2.adaptiveDigital.enabled &&
           levelEstimation.enabled == o.levelEstimation.enabled &&
           residualEchoDetector.enabled == o.residualEchoDetector.enabled &&
           voiceDetection.enabled == o.voiceDetection.enabled;
}

AudioProcessing::AudioProcessing(std::unique_ptr<CustomProcessing> postProcessing,
                                 std::unique_ptr<EchoControlFactory> echoControlFactory)
    : m_apm(createLibraryModule()),
      m_noiseSuppression(m_apm->noise_suppression()),
      m_gainControl(m_apm->gain_control()),
      m_voiceDetection(m_apm->voice_detection()),
      m_postProcessing(std::move(postProcessing)),
      m_echoControlFactory(std::move(echoControlFactory)),
      m_defaultEchoFactory(std::make_unique<EchoCancellerFactory>())
{
    std::lock_guard<std::mutex> lock(m_lock);
    applyConfigLocked(m_config);
}

AudioProcessing::~AudioProcessing() = default;

AudioProcessing::Config AudioProcessing::config() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_config;
}

void AudioProcessing::applyConfig(const Config& config)
{
    std::lock_guard<std::mutex> lock(m_lock);
    applyConfigLocked(config);
}

void AudioProcessing::applyConfigLocked(const Config& config)
{
    const Config old = m_config;
    m_config = config;
    m_apm->high_pass_filter()->Enable(config.highPassFilter.enabled);
    m_apm->level_estimator()->Enable(config.levelEstimation.enabled);
    m_apm->voice_detection()->Enable(config.voiceDetection.enabled);
    if (old.gainController2.enabled != config.gainController2.enabled ||
        old.gainController2.adaptiveDigital.enabled != config.gainController2.adaptiveDigital.enabled) {
        TraceLog::print(
            TraceSeverity::Info,
            "AudioProcessing(%p): gain controller 2 %s, adaptive digital %s (stored; GainControl does the work)",
            static_cast<void*>(this), config.gainController2.enabled ? "on" : "off",
            config.gainController2.adaptiveDigital.enabled ? "on" : "off");
    }
    if (old.echoCanceller.enabled != config.echoCanceller.enabled && !m_echoControlFactory && m_processingRate != 0)
        reinitializeCapture(m_processingRate, m_inputChannels);
}

void AudioProcessing::reinitializeCapture(int sampleRate, int channels)
{
    m_processingRate = sampleRate;
    m_inputChannels = channels;
    const bool split = sampleRate == BandSplit::kRate && channels == 1;
    m_split = split ? std::make_unique<BandSplit>() : nullptr;
    m_bandRate = split ? BandSplit::kBandRate : sampleRate;
    if (split) static_cast<void>(m_band.reset(m_bandRate, 1));
    m_captureBuffer = std::make_unique<AudioBuffer>(m_bandRate, channels);
    m_postBuffer = m_postProcessing ? std::make_unique<AudioBuffer>(sampleRate, channels) : nullptr;
    m_renderBuffer.reset();
    EchoControlFactory* factory = m_echoControlFactory.get();
    if (!factory && m_config.echoCanceller.enabled) factory = m_defaultEchoFactory.get();
    m_echoControl = factory ? factory->create(m_bandRate) : nullptr;
    if (m_postProcessing) m_postProcessing->initialize(sampleRate, channels);
}

int AudioProcessing::processStream(Frame& frame)
{
    if (!nativeRate(frame.sampleRate())) return kBadSampleRateError;
    std::lock_guard<std::mutex> lock(m_lock);
    if (frame.sampleRate() != m_processingRate || frame.channels() != m_inputChannels || !m_captureBuffer)
        reinitializeCapture(frame.sampleRate(), frame.channels());
    // With no step on the block goes out as it came, unsplit; the split starts afresh when one is.
    const bool echo = m_echoControl && m_echoControl->active();
    const bool idle = !echo && !m_postProcessing && !m_noiseSuppression.isEnabled() &&
                      !m_gainControl.isEnabled() && !m_config.highPassFilter.enabled &&
                      !m_config.levelEstimation.enabled && !m_config.voiceDetection.enabled;
    if (idle) {
        m_voiceDetected = false;
        m_captureIdle = true;
        return kNoError;
    }
    if (m_captureIdle && m_split) m_split = std::make_unique<BandSplit>();
    m_captureIdle = false;

    // The steps below run on the low band of a split block.
    Frame& band = m_split ? m_band : frame;
    if (m_split) {
        m_split->split(frame.samples().data(), m_band.samples().data());
        m_band.setTimestamp(frame.timestamp());
    }
    size_t lag = 0; // 48 kHz samples by which the processed low band lags the split one
    if (echo) {
        m_captureBuffer->copyFrom(band);
        m_echoControl->analyzeCapture(*m_captureBuffer);
        m_echoControl->processCapture(*m_captureBuffer, false);
        m_captureBuffer->copyTo(band);
        lag += m_echoControl->outputLagBlocks() * BandSplit::kFrames;
    }

    webrtc::AudioFrame lib;
    toLibraryFrame(band, lib);
    m_gainControl.prepareStream();
    int rc = m_apm->ProcessStream(&lib);
    m_gainControl.streamDone();
    if (rc != webrtc::AudioProcessing::kNoError) return rc;
    std::copy_n(lib.data_, band.sampleCount(), band.samples().data());
    m_voiceDetected = m_config.voiceDetection.enabled && m_apm->voice_detection()->stream_has_voice();
    if (m_split) {
        if (m_noiseSuppression.isEnabled()) lag += kNoiseSuppressionDelay * 3;
        m_split->join(m_band.samples().data(), lag, frame.samples().data());
    }

    if (m_postProcessing) {
        m_postBuffer->copyFrom(frame);
        m_postProcessing->process(*m_postBuffer);
        m_postBuffer->copyTo(frame);
    }
    return kNoError;
}

int AudioProcessing::processReverseStream(Frame& frame)
{
    if (!nativeRate(frame.sampleRate())) return kBadSampleRateError;
    // NOTE: the library's own render analysis only serves its echo cancellers, which stay off.
    std::lock_guard<std::mutex> lock(m_lock);
    m_reverseChannels = frame.channels();
    if (m_echoControl && m_echoControl->active()) {
        // Render at another rate than the echo control's is converted to it.
        const Frame* render = &frame;
        Frame converted;
        if (frame.sampleRate() != m_bandRate) {
            if (!converted.reset(m_bandRate, frame.channels()) || !m_renderResampler.convert(frame, converted))
                return kUnspecifiedError;
            render = &converted;
        }
        if (!m_renderBuffer || m_renderBuffer->channels() != render->channels() ||
            m_renderBuffer->sampleRate() != render->sampleRate())
            m_renderBuffer = std::make_unique<AudioBuffer>(render->sampleRate(), render->channels());
        m_renderBuffer->copyFrom(*render);
        m_echoControl->analyzeRender(*m_renderBuffer);
    }
    return kNoError;
}

int AudioProcessing::setStreamDelayMs(int delayMs)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_echoControl) m_echoControl->setAudioBufferDelay(delayMs);
    }
    return m_apm->set_stream_delay_ms(delayMs);
}

int AudioProcessing::numInputChannels() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_inputChannels;
}

int AudioProcessing::numReverseChannels() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_reverseChannels;
}

int AudioProcessing::processingRate() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_processingRate;
}

AudioProcessing::Statistics AudioProcessing::statistics()
{
    std::lock_guard<std::mutex> lock(m_lock);
    Statistics s;
    if (m_config.levelEstimation.enabled) s.outputRmsDbfs = -m_apm->level_estimator()->RMS();
    if (m_config.voiceDetection.enabled) s.voiceDetected = m_voiceDetected;
    if (m_echoControl) {
        EchoControl::Metrics m = m_echoControl->metrics();
        s.echoReturnLoss = m.echoReturnLoss;
        s.echoReturnLossEnhancement = m.echoReturnLossEnhancement;
        s.delayMs = m.delayMs;
    }
    return s;
}

} // namespace Media::Audio::Processing

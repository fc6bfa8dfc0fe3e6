// The submodules of AudioProcessing over the library's own.
#include "Media/Audio/Processing/GainControl.h"
#include "Media/Audio/Processing/NoiseSuppression.h"
#include "Media/Audio/Processing/ProcessingError.h"
#include "Media/Audio/Processing/VoiceDetection.h"

#include <webrtc/modules/audio_processing/include/audio_processing.h>

namespace Media::Audio::Processing {

int NoiseSuppression::enable(bool on)
{
    return m_impl->Enable(on);
}
bool NoiseSuppression::isEnabled() const
{
    return m_impl->is_enabled();
}

// The two Level enums are matched by number alone, so their values must stay aligned with the
// library's. The range check comes before the cast, and a level outside it never reaches the
// library.
int NoiseSuppression::setLevel(Level level)
{
    if (level < kLow || level > kVeryHigh) return kBadParameterError;
    return m_impl->set_level(static_cast<webrtc::NoiseSuppression::Level>(int(level)));
}

NoiseSuppression::Level NoiseSuppression::level() const
{
    return Level(int(m_impl->level()));
}
float NoiseSuppression::speechProbability() const
{
    return m_impl->speech_probability();
}

int GainControl::enable(bool on)
{
    return m_impl->Enable(on);
}
bool GainControl::isEnabled() const
{
    return m_impl->is_enabled();
}

int GainControl::setMode(Mode mode)
{
    if (mode < kAdaptiveAnalog || mode > kFixedDigital) return kBadParameterError;
    return m_impl->set_mode(static_cast<webrtc::GainControl::Mode>(int(mode)));
}

GainControl::Mode GainControl::mode() const
{
    return Mode(int(m_impl->mode()));
}
// Remembers the level only when the library took it, so a refused value is never replayed by
// prepareStream.
int GainControl::setStreamAnalogLevel(int level)
{
    int rc = m_impl->set_stream_analog_level(level);
    if (rc == kNoError) {
        m_level = level;
        m_levelSet = true;
    }
    return rc;
}

// In adaptive analog mode the library expects an analog level before every capture block. Exchange
// uses up the flag: after one call with 120, the first block keeps that setting and the next gets
// m_level again.
void GainControl::prepareStream()
{
    if (!m_levelSet.exchange(false)) m_impl->set_stream_analog_level(m_level);
}

// Takes over the level the gain control now recommends, which prepareStream hands back for the
// next block if the caller sets none. In the other modes m_level stays as it was.
void GainControl::streamDone()
{
    if (m_impl->is_enabled() && m_impl->mode() == webrtc::GainControl::kAdaptiveAnalog)
        m_level = m_impl->stream_analog_level();
}
int GainControl::streamAnalogLevel() const
{
    return m_impl->stream_analog_level();
}
int GainControl::setAnalogLevelLimits(int minimum, int maximum)
{
    return m_impl->set_analog_level_limits(minimum, maximum);
}
int GainControl::setTargetLevelDbfs(int level)
{
    return m_impl->set_target_level_dbfs(level);
}
int GainControl::setCompressionGainDb(int gain)
{
    return m_impl->set_compression_gain_db(gain);
}
int GainControl::enableLimiter(bool on)
{
    return m_impl->enable_limiter(on);
}

int VoiceDetection::enable(bool on)
{
    return m_impl->Enable(on);
}
bool VoiceDetection::isEnabled() const
{
    return m_impl->is_enabled();
}

// Accepts 0 to 3; the number is passed on unchanged as the library's enum.
int VoiceDetection::setLikelihood(Likelihood likelihood)
{
    if (likelihood < kVeryLowLikelihood || likelihood > kHighLikelihood) return kBadParameterError;
    return m_impl->set_likelihood(static_cast<webrtc::VoiceDetection::Likelihood>(int(likelihood)));
}

bool VoiceDetection::streamHasVoice() const
{
    return m_impl->stream_has_voice();
}

} // namespace Media::Audio::Processing

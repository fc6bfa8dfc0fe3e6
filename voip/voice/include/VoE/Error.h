#pragma once
// qv::VoE::Error: why a voice engine call did not do what was asked. toString gives the text the
// log carries; where the text names a value (a rate, a codec id) the caller adds it.

namespace qv::VoE {

enum class Error {
    CodecOutOfRange,           // a send codec id outside the engine's codec list
    UnsupportedInputRate,      // a resampler input rate it does not serve
    UnsupportedOutputRate,     // a resampler output rate it does not serve
    UnsupportedInputChannels,  // a resampler input channel count it does not serve
    UnsupportedOutputChannels, // a resampler output channel count it does not serve
};

[[nodiscard]] const char* toString(Error error);

} // namespace qv::VoE

#pragma once
// Media::Audio::Processing::ProcessingError: the codes that AudioProcessing and its submodules
// answer; 0 is success, so callers log "Failed to …" on any other value.
namespace Media::Audio::Processing {

enum ProcessingError : int {
    kNoError = 0,
    kUnspecifiedError = -1,
    kBadParameterError = -6,
    kBadSampleRateError = -7,
    kBadDataLengthError = -8,
    kBadNumberChannelsError = -9,
    kStreamParameterNotSetError = -11,
    kNotEnabledError = -12,
};

} // namespace Media::Audio::Processing

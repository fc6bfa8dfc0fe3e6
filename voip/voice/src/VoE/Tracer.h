#pragma once
// qv::VoE::Tracer: the voice engine's sink of the media layer's trace log; it copies messages into
// the program's log with the prefix "[WEBRTC] ": warnings at WRN, errors at FLT, the rest at DBG.
// The process-wide trace level (3 at start, 0 with ZN_VOE_WEBRTC_TRACE) picks what reaches it:
// 0 every message, 2 warnings and errors, 3 errors, any other level none.
#include "Media/Audio/TraceLog.h"

#include <cstdint>

namespace qv::VoE {

class Tracer final : public Media::Audio::TraceSink {
public:
    static void setTraceLevel(int32_t level);
    static int32_t level();
    static Media::Audio::TraceSeverity minimumFor(int32_t level);
    // The engine's one tracer joins (at the level's minimum severity) and leaves the media layer's sinks.
    static void attach();
    static void detach();

    void onMessage(const std::string& text) override;
    void onMessage(const std::string& text, Media::Audio::TraceSeverity severity) override;
    void onMessage(const std::string& text, Media::Audio::TraceSeverity severity, const char* tag) override;
};

} // namespace qv::VoE

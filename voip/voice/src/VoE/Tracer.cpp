#include "VoE/Tracer.h"

#include "Log/Log.h"

#include <atomic>

namespace qv::VoE {

namespace {

std::atomic<int32_t> g_level{3};
Tracer g_tracer;

int trimmed(const std::string& text)
{
    return static_cast<int>(text.empty() ? 0 : text.size() - 1);
}

} // namespace

void Tracer::setTraceLevel(int32_t level)
{
    g_level = level;
}

int32_t Tracer::level()
{
    return g_level;
}

Media::Audio::TraceSeverity Tracer::minimumFor(int32_t level)
{
    using S = Media::Audio::TraceSeverity;
    switch (level) {
    case 0: return S::Sensitive;
    case 2: return S::Warning;
    case 3: return S::Error;
    default: return S::None;
    }
}

void Tracer::attach()
{
    Media::Audio::TraceLog::setLogThreads(true);
    Media::Audio::TraceLog::setLogToStderr(false);
    Media::Audio::TraceLog::removeSink(&g_tracer);
    Media::Audio::TraceLog::addSink(&g_tracer, minimumFor(g_level));
}

void Tracer::detach()
{
    Media::Audio::TraceLog::removeSink(&g_tracer);
}

void Tracer::onMessage(const std::string& text)
{
    LOG_DBG("[WEBRTC] %.*s", trimmed(text), text.c_str());
}

void Tracer::onMessage(const std::string& text, Media::Audio::TraceSeverity severity)
{
    using S = Media::Audio::TraceSeverity;
    if (severity == S::Warning)
        LOG_WRN("[WEBRTC] %.*s", trimmed(text), text.c_str());
    else if (severity == S::Error)
        LOG_FLT("[WEBRTC] %.*s", trimmed(text), text.c_str());
    else
        onMessage(text);
}

void Tracer::onMessage(const std::string& text, Media::Audio::TraceSeverity severity, const char*)
{
    onMessage(text, severity);
}

} // namespace qv::VoE

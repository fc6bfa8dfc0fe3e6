#pragma once
// qv::SSE::QVCStream: the media engine's desktop stream: the presenter's own screen, captured and
// encoded on the capture thread, reporting to the call layer's agent there. Named after the
// presenter's call session. sendCursor, sendProperty and logStatistics are called on the engine's
// loop and hand their work to the capture thread.
#include "Qorvane/DesktopCaptureStream.h"
#include "SSE/AgentStream.h"

namespace qv::SSE {

class Engine;

class QVCStream : public AgentStream<Qorvane::DesktopCaptureStream, false> {
public:
    QVCStream(Engine& engine, uint32_t broadcasterId);
    ~QVCStream() override;

    void sendCursor(const std::vector<ScreenSharingEngine::Cursor>& cursors);
    void logStatistics();
};

} // namespace qv::SSE

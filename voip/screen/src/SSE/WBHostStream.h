#pragma once
// qv::SSE::WBHostStream: the media engine's whiteboard-only presenter stream, reporting to the call
// layer's agent on the codec thread. Named after the presenter's call session; its painter id is
// the clock's seconds at its making. sendProperty is called on the engine's loop.
#include "Qorvane/AWBHostStream.h"
#include "SSE/AgentStream.h"

namespace qv::SSE {

class Engine;

class WBHostStream : public AgentStream<Qorvane::AWBHostStream, false> {
public:
    WBHostStream(Engine& engine, uint32_t broadcasterId, uint32_t width, uint32_t height);
    ~WBHostStream() override;
};

} // namespace qv::SSE

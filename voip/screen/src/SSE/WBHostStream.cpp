#include "SSE/WBHostStream.h"

#include "SSE/Engine.h"

#include <chrono>

namespace qv::SSE {

namespace {

uint32_t clockSeconds()
{
    const auto s =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return s < 0 ? 0 : static_cast<uint32_t>(s);
}

} // namespace

WBHostStream::WBHostStream(Engine& engine, uint32_t broadcasterId, uint32_t width, uint32_t height)
    : AgentStream("SSE::WBHostStream", engine, std::string(), clockSeconds(), width, height)
{
    m_name = std::to_string(broadcasterId);
    setTaskThread(engine.codecThread());
}

WBHostStream::~WBHostStream() = default;

} // namespace qv::SSE

#pragma once
// TKE::EngineThread: the engine's event-loop thread "ENGINE". Engine services, web requests and
// configuration steps are posted to it. Owned by TKE::Application (created and started at start,
// stopped, joined and destroyed at stop); instance() is the process-wide pointer while it lives.
#include "ASIO/Processor.h"

namespace TKE {

class EngineThread : public ASIO::Processor {
public:
    static constexpr const char* kName = "ENGINE";

    EngineThread();
    ~EngineThread() override;

    // The live engine thread, or null.
    static EngineThread* instance() noexcept;
};

} // namespace TKE

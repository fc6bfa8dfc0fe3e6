#pragma once
// qv::MediaEngineDetachedWorker: the detached worker that stops a dropped set of media engines, so
// the thread that drops them never waits (a voice channel's stop waits for the voice engine). The
// session registry keeps every worker until its thread is joined: a finished worker posts its own
// join and removal to the VoIP service loop, and the service's stop joins the rest.
#include "DetachedWorker.h"
#include "MediaEngine.h"

#include <set>
#include <vector>

namespace qv {

class MediaEngineDetachedWorker : public DetachedWorker<std::set<MediaEngine::Ptr>> {
public:
    using Engines = std::set<MediaEngine::Ptr>;

    // Registers a new worker with the session registry and starts it on engines with a callback
    // that asks each engine to stop; nothing for none.
    static void stopEngines(const std::vector<MediaEngine::Ptr>& engines);

protected:
    void onFinished() override;
};

} // namespace qv

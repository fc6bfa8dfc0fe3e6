#pragma once
// TKE::Conf::CameraOpening: one opening of a preview camera handed to the video engine's loop.
// The loop runs it (run) while the caller waits a bounded time, then takes the result (take). A
// caller that takes before the loop ran it abandons it: the later run opens nothing, so a client
// that stopped waiting (and may be gone) never gets a camera started for it. A run already under
// way when the caller takes finishes first. Both sides, any thread.
#include "Media/Video/Capture/VideoCaptureModule.h"
#include "RefObj.h"

#include <functional>
#include <mutex>

namespace TKE::Conf {

class CameraOpening {
public:
    using Module = RefObj::Ptr<Media::Video::Capture::VideoCaptureModule>;

    // The loop's side: open() unless the caller abandoned the opening; false when abandoned.
    bool run(const std::function<Module()>& open);
    // The caller's side: the opened camera (none), abandoning a run that has not started.
    Module take();

private:
    std::mutex m_lock;
    bool m_started = false;
    bool m_abandoned = false;
    Module m_module;
};

} // namespace TKE::Conf

#pragma once
// qv::MediaEngineDetachedWorker: stops a dropped set of media engines on a thread of its own, so
// the thread that drops them never waits (a voice channel's stop waits for the voice engine). The
// session registry keeps every worker until its thread is joined: a finished worker posts its own
// removal to the VoIP service loop, and the service's stop joins the rest. start holds a strong
// reference for the thread's run; the destructor joins a running thread (its own thread detaches).
#include "MediaEngine.h"
#include "Utils/Mutex.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qv {

class MediaEngineDetachedWorker : public std::enable_shared_from_this<MediaEngineDetachedWorker> {
public:
    MediaEngineDetachedWorker() = default;
    MediaEngineDetachedWorker(const MediaEngineDetachedWorker&) = delete;
    MediaEngineDetachedWorker& operator=(const MediaEngineDetachedWorker&) = delete;
    virtual ~MediaEngineDetachedWorker();

    // Registers the worker with the session registry and stops engines on its thread.
    static void stopEngines(std::vector<MediaEngine::Ptr> engines);

    void start(std::vector<MediaEngine::Ptr> engines);
    bool running() const;
    // Joins the thread; joining from the worker's own thread throws std::system_error.
    void join();

protected:
    // After the engines stopped: the removal from the registry, posted to the service loop.
    virtual void finished();

private:
    void run(std::vector<MediaEngine::Ptr> engines);

    mutable Utils::Mutex m_lock;
    bool m_running TK_GUARDED_BY(m_lock) = false;
    std::thread m_thread;
};

} // namespace qv

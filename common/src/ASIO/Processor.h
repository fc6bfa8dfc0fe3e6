#pragma once
// ASIO::Processor: an event loop on its own named thread, with start/stop hooks that run on it.
// The owner calls stop(true), or stop(false) then join(), before destroying it; the destructor
// neither stops nor joins. stop() may be called from any thread.
#include "ASIO/EventLoop.h"

#include <barrier>
#include <string>
#include <thread>

namespace ASIO {

class Processor : public EventLoop {
public:
    explicit Processor(const char* name);
    ~Processor() override;

    // Starts the loop thread and returns once it runs. Throws when already started.
    void start();
    // Clears running and stops the context; with join, waits for the thread.
    void stop(bool join);
    // Waits for the thread to end, if there is one.
    void join();

    const std::string& name() const noexcept { return m_name; }
    // True on the processor's own thread.
    bool isLoopThread() const noexcept { return std::this_thread::get_id() == m_threadId.load(); }

protected:
    // Hooks run on the loop thread before the first handler and after the loop ends.
    virtual void onStart() {}
    // The thread body.
    virtual void run();
    virtual void onStop() {}

private:
    std::string m_name;
    std::thread m_thread;
    std::atomic<std::thread::id> m_threadId{};
    std::barrier<> m_rendezvous{2};
};

} // namespace ASIO

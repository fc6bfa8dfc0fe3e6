#pragma once
// Qorvane::StdTaskThread: a task queue with a thread of its own that sleeps until tasks arrive.
// start() runs the thread (it holds a reference until it ends); stop(join) ends it, dropping
// tasks still queued.
#include "Qorvane/ATaskThread.h"

#include <condition_variable>
#include <string>
#include <thread>

namespace Qorvane {

class StdTaskThread : public ATaskThread {
public:
    explicit StdTaskThread(std::string name);
    ~StdTaskThread() override;

    void start();
    // Throws Exception("boost thread: trying joining itself") when joined from its own thread.
    void stop(bool join);
    const std::string& name() const noexcept { return m_name; }

protected:
    void wake() override;

private:
    void body();

    std::string m_name;
    std::condition_variable m_cv;
    std::thread m_thread;
};

} // namespace Qorvane

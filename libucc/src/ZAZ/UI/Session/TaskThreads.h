#pragma once
// ZAZ::UI::TaskThreads: runs each task on a thread of its own and knows every such thread, so its
// owner can wait for them all: close() refuses new tasks and joins the running ones. A task is run
// and destroyed on its thread before that thread counts as ended; a task that holds references
// hands them on (posts them to a loop) rather than letting the last one go there. Threads that
// ended are joined at the next start. Thread: any; close() not from a task.
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace ZAZ::UI {

class TaskThreads {
public:
    explicit TaskThreads(std::string name);
    // Closes.
    ~TaskThreads();
    TaskThreads(const TaskThreads&) = delete;
    TaskThreads& operator=(const TaskThreads&) = delete;

    // Starts task on a new thread named after this set; false once closed (the task is dropped
    // on the caller's thread).
    bool start(std::function<void()> task);
    // Refuses new tasks and returns once every started one has ended; twice is harmless.
    void close();

private:
    struct Entry {
        std::thread thread;
        bool ended = false;
    };
    // Shared with the threads: one that is closed from its own task (then detached) still
    // finds it when it ends.
    struct State {
        std::mutex mutex;
        bool closed = false;
        std::list<std::shared_ptr<Entry>> threads;
    };
    static void run(const std::string& name, std::shared_ptr<State> state, std::shared_ptr<Entry> entry,
                    std::function<void()> task);

    const std::string m_name;
    std::shared_ptr<State> m_state;
};

} // namespace ZAZ::UI

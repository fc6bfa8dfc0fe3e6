#pragma once
// QVCapture::MessageThread: a named thread that owns and runs one MessageLoop. start(true) returns once the
// command window exists (or the loop was told to quit); stop(true) quits and joins. RefObj is a
// virtual base, so a class deriving from this and another RefObj carries one count. The running
// thread holds a reference until its function returns; a thread starts at most once.
#include "MessageLoop.h"
#include "RefObj.h"

#include <memory>
#include <string>
#include <thread>

namespace QVCapture {

class MessageThread : public MessageLoop, public virtual RefObj {
public:
    explicit MessageThread(std::string name);
    ~MessageThread() override;

    void start(bool wait);
    void stop(bool join);
    void createCmdWindow() override;
    const std::string& name() const noexcept { return m_name; }

private:
    std::string m_name;
    std::shared_ptr<std::thread> m_thread;
    std::condition_variable m_started;
};

} // namespace QVCapture

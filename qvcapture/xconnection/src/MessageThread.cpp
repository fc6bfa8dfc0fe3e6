#include "MessageThread.h"

#include "Exception.h"
#include "Log/Log.h"
#include "Utils/Format.h"

#include <system_error>

namespace QVCapture {

MessageThread::MessageThread(std::string name) : m_name(std::move(name))
{
    LOG_MA1("MessageThread::MessageThread(%p, %s)", static_cast<void*>(this), m_name.c_str());
}

MessageThread::~MessageThread()
{
    LOG_MA1("MessageThread::~MessageThread(%p)", static_cast<void*>(this));
    // The owner joined in stop(true); a thread still running here would outlive its object.
    if (m_thread && m_thread->joinable()) m_thread->detach();
}

void MessageThread::createCmdWindow()
{
    MessageLoop::createCmdWindow();
    LOG_DBG("Message thread inited!");
    std::lock_guard<std::mutex> guard(m_lock);
    // A command window that could not be made ends the wait too: the loop will not take posts.
    if (m_cmdWindow < 0) m_running = false;
    m_started.notify_all();
}

void MessageThread::start(bool wait)
{
    if (m_thread) throw Exception(Utils::format("MessageThread[%s]::start() - thread already exists", m_name.c_str()));
    RefObj::Ptr<MessageThread> self(this);
    m_thread = std::make_shared<std::thread>([self]() {
        Log::Logger::setThreadName(self->m_name.c_str());
        LOG_DBG("Starting message thread ...");
        self->run();
        LOG_DBG("Message thread stoped.");
    });
    if (wait) {
        LOG_DBG("Wait for message thread started ...");
        std::unique_lock<std::mutex> guard(m_lock);
        m_started.wait(guard, [this] { return !m_running || m_cmdWindow >= 0; });
        LOG_DBG("Message thread started.");
    }
}

void MessageThread::stop(bool join)
{
    quit();
    if (!join || !m_thread) return;
    if (m_thread->get_id() == std::this_thread::get_id())
        throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur));
    if (m_thread->joinable()) m_thread->join();
}

} // namespace QVCapture

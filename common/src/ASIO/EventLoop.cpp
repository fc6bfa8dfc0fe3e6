#include "ASIO/EventLoop.h"

#include "Exception.h"
#include "Log/Log.h"

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/exception.hpp>

#include <exception>

namespace ASIO {

EventLoop::EventLoop(bool useIdleHolder) : m_useIdleHolder(useIdleHolder), m_idleHolder(m_ioService) {}

EventLoop::~EventLoop()
{
    boost::system::error_code ignored;
    m_idleHolder.cancel(ignored);
}

void EventLoop::doLoop()
{
    if (m_useIdleHolder) setupIdleHolder();
    while (m_running.load()) {
        try {
            LOG_DBG("m_ioService.run ...");
            m_ioService.restart();
            m_ioService.run();
            if (!m_useIdleHolder) {
                LOG_DBG("All tasks completed for EventLoop");
                break;
            }
            if (m_running.load()) LOG_PNC("All tasks completed for EventLoop, idle holder lost ?");
        } catch (const Exception& e) {
            LOG_FLT("%s in EventLoop::doLoop() - %s", e.typeName(), e.what());
        } catch (const boost::exception& e) {
            LOG_FLT("Error in EventLoop::doLoop() - %s", boost::diagnostic_information(e).c_str());
        } catch (const std::exception& e) {
            LOG_FLT("Error in EventLoop::doLoop() - %s", e.what());
        } catch (...) {
            LOG_FLT("Error in EventLoop::doLoop() - UNKNOWN");
        }
    }
}

void EventLoop::setupIdleHolder()
{
    if (!m_running.load() || !m_useIdleHolder) return;
    LOG_DBG("EventLoop::setupIdleHolder ...");
    m_idleHolder.expires_after(idleHolderPeriod);
    // NOTE: a cancelled wait means a newer arming replaced it; re-arming from it would cancel
    // the live wait in turn and never let the loop idle.
    m_idleHolder.async_wait([this](const boost::system::error_code& ec) {
        if (ec != boost::asio::error::operation_aborted) setupIdleHolder();
    });
}

namespace {

// Runs one step of the service and returns its answer; what escapes it is logged, and counts as
// work done so that the caller keeps stepping.
template <class F>
bool guardedStep(F&& step)
{
    try {
        return step();
    } catch (const boost::exception& e) {
        LOG_FLT("Unhandled boost exception in IO Service: %s", boost::diagnostic_information(e).c_str());
    } catch (const std::exception& e) {
        LOG_FLT("Unhandled exception in IO Service: %s", e.what());
    } catch (...) {
        LOG_FLT("Unhandled UNKNOWN exception in IO Service");
    }
    return true;
}

} // namespace

bool EventLoop::poll(bool restart)
{
    return guardedStep([&] {
        if (restart) m_ioService.restart();
        return m_ioService.poll() > 0;
    });
}

void EventLoop::runOne(bool restart)
{
    guardedStep([&] {
        if (restart) m_ioService.restart();
        m_ioService.run_one();
        return true;
    });
}

} // namespace ASIO

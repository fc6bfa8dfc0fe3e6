#include "ASIO/Processor.h"

#include "Exception.h"
#include "Log/Log.h"

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/exception.hpp>

#include <pthread.h>

#include <exception>

namespace ASIO {

Processor::Processor(const char* name) : EventLoop(true), m_name(name ? name : "") {}

Processor::~Processor()
{
    // NOTE: owners stop and join first; a joinable std::thread would terminate the process.
    if (m_thread.joinable()) {
        LOG_PNC("Processor %s destroyed while its thread runs", m_name.c_str());
        m_running.store(false);
        m_ioService.stop();
        if (isLoopThread())
            m_thread.detach();
        else
            m_thread.join();
    }
}

void Processor::start()
{
    if (m_thread.joinable()) throw Exception("ASIO::Processor already started");
    LOG_DBG("Processor::start()");
    m_thread = std::thread([this] { run(); });
    m_rendezvous.arrive_and_wait();
}

void Processor::stop(bool join)
{
    m_running.store(false);
    m_ioService.stop();
    if (join && m_thread.joinable()) m_thread.join();
}

void Processor::join()
{
    if (m_thread.joinable()) m_thread.join();
}

void Processor::run()
{
    m_threadId.store(std::this_thread::get_id());
    m_rendezvous.arrive_and_wait();
    Log::Logger::setThreadName(m_name.c_str());
    // The kernel keeps at most 15 characters of a thread name.
    std::string shortName = m_name.substr(0, 15);
    pthread_setname_np(pthread_self(), shortName.c_str());
    LOG_INF("Processor::run ...");

    try {
        onStart();
    } catch (const Exception& e) {
        LOG_FLT("%s in Processor::onStart() - %s", e.typeName(), e.what());
    } catch (const boost::exception& e) {
        LOG_FLT("Boost erro in Processor::onStart() - %s", boost::diagnostic_information(e).c_str());
    } catch (const std::exception& e) {
        LOG_FLT("Error in Processor::onStart() - %s", e.what());
    } catch (...) {
        LOG_FLT("Error in Processor::onStart() - UNKNOWN");
    }

    m_ioService.restart();
    doLoop();
    poll(true);

    try {
        onStop();
    } catch (const Exception& e) {
        LOG_FLT("%s in Processor::onStop() - %s", e.typeName(), e.what());
    } catch (const boost::exception& e) {
        LOG_FLT("Boost error in Processor::onStop() - %s", boost::diagnostic_information(e).c_str());
    } catch (const std::exception& e) {
        LOG_FLT("Error in Processor::onStop() - %s", e.what());
    } catch (...) {
        LOG_FLT("Error in Processor::onStop() - UNKNOWN");
    }

    LOG_INF("Process remain tasks");
    while (poll(true)) {}
    LOG_INF("Processor::run - FINISHED.");
}

} // namespace ASIO

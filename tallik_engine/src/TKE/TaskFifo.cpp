#include "TKE/TaskFifo.h"

#include "Log/Log.h"

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/exception.hpp>

#include <exception>

namespace TKE {

TaskFifo::~TaskFifo()
{
    clear();
}

bool TaskFifo::append(Task task)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tasks.push_back(std::move(task));
    return m_idle.exchange(false, std::memory_order_acq_rel);
}

void TaskFifo::runTask(Task& task) noexcept
{
    try {
        task();
    } catch (const boost::exception& e) {
        LOG_FLT("Boost Exception in call: %s", boost::diagnostic_information(e).c_str());
    } catch (const std::exception& e) {
        LOG_FLT("Exception in call: %s", e.what());
    } catch (...) {
        LOG_FLT("Exception in call: - UNKNOWN");
    }
}

void TaskFifo::runAll()
{
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_tasks.empty()) {
                m_idle.store(true, std::memory_order_release);
                return;
            }
            m_batch.swap(m_tasks);
        }
        for (Task& task : m_batch) {
            runTask(task);
            task = nullptr; // what the task holds goes before the next one runs
        }
        m_batch.clear();
    }
}

void TaskFifo::clear()
{
    std::vector<Task> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dropped.swap(m_tasks);
    }
}

} // namespace TKE

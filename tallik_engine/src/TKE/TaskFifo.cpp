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

void TaskFifo::lock() noexcept
{
    while (m_lock.exchange(1, std::memory_order_acquire) != 0) {
    }
}

bool TaskFifo::append(Task task)
{
    Node* node = new Node{std::move(task), nullptr};
    lock();
    bool wasIdle = m_idle.exchange(false, std::memory_order_acq_rel);
    if (m_tail)
        m_tail->next = node;
    else
        m_head = node;
    m_tail = node;
    unlock();
    return wasIdle;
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
    lock();
    while (Node* node = m_head) {
        m_head = node->next;
        if (!m_head)
            m_tail = nullptr;
        unlock();
        runTask(node->task);
        delete node;
        lock();
    }
    m_idle.store(true, std::memory_order_release);
    unlock();
}

void TaskFifo::clear()
{
    lock();
    Node* node = m_head;
    m_head = m_tail = nullptr;
    unlock();
    while (node) {
        Node* next = node->next;
        delete node;
        node = next;
    }
}

} // namespace TKE

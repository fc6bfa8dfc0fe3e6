#include "ZAZ/UI/Session/TaskThreads.h"

#include "Log/Log.h"
#include "Log/Logger.h"

#include <exception>

namespace ZAZ::UI {

TaskThreads::TaskThreads(std::string name) : m_name(std::move(name)), m_state(std::make_shared<State>()) {}

TaskThreads::~TaskThreads()
{
    close();
}

bool TaskThreads::start(std::function<void()> task)
{
    std::list<std::shared_ptr<Entry>> ended;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        if (m_state->closed) return false;
        for (auto it = m_state->threads.begin(); it != m_state->threads.end();) {
            auto next = std::next(it);
            if ((*it)->ended) ended.splice(ended.end(), m_state->threads, it);
            it = next;
        }
        auto entry = std::make_shared<Entry>();
        entry->thread = std::thread(&TaskThreads::run, m_name, m_state, entry, std::move(task));
        m_state->threads.push_back(std::move(entry));
    }
    for (auto& e : ended) e->thread.join();
    return true;
}

void TaskThreads::run(const std::string& name, std::shared_ptr<State> state, std::shared_ptr<Entry> entry,
                      std::function<void()> task)
{
    Log::Logger::setThreadName(name.c_str());
    try {
        task();
    } catch (const std::exception& e) {
        LOG_PNC("%s task failed: %s", name.c_str(), e.what());
    }
    task = nullptr;
    std::lock_guard<std::mutex> lock(state->mutex);
    entry->ended = true;
}

void TaskThreads::close()
{
    std::list<std::shared_ptr<Entry>> threads;
    size_t running = 0;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->closed = true;
        threads.swap(m_state->threads);
        for (const auto& e : threads) running += !e->ended;
    }
    if (running) LOG_DBG("%s: waiting for %zu task(s)", m_name.c_str(), running);
    for (auto& e : threads) {
        if (e->thread.get_id() == std::this_thread::get_id()) {
            LOG_PNC("%s closed from its own task", m_name.c_str());
            e->thread.detach();
        } else {
            e->thread.join();
        }
    }
}

} // namespace ZAZ::UI

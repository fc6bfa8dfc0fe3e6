#include "Utils/WriteFaults.h"

#include <algorithm>
#include <utility>

namespace Utils {

WriteFaults& WriteFaults::instance()
{
    static WriteFaults faults;
    return faults;
}

void WriteFaults::failed(const std::string& store, int error, size_t unsaved)
{
    Listener tell;
    Fault fault{store, error, unsaved};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = std::find_if(m_faults.begin(), m_faults.end(), [&](const Fault& f) { return f.store == store; });
        if (it != m_faults.end()) {
            *it = fault;
            return;
        }
        m_faults.push_back(fault);
        tell = m_listener;
    }
    if (tell) tell(fault);
}

void WriteFaults::notWritten(const std::string& file, int error, Kind kind)
{
    tellOnce(Fault{file, error, 0, kind});
}

void WriteFaults::readDamaged(const std::string& copy)
{
    tellOnce(Fault{copy, 0, 0, Kind::Damaged});
}

void WriteFaults::tellOnce(const Fault& fault)
{
    Listener tell;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_listener) {
            if (m_untold.size() < kUntoldKept) m_untold.push_back(fault);
            return;
        }
        tell = m_listener;
    }
    tell(fault);
}

void WriteFaults::written(const std::string& store)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.erase(std::remove_if(m_faults.begin(), m_faults.end(), [&](const Fault& f) { return f.store == store; }),
                   m_faults.end());
}

std::vector<WriteFaults::Fault> WriteFaults::faults() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_faults;
}

size_t WriteFaults::unsaved() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t n = 0;
    for (const Fault& f : m_faults) n += f.unsaved;
    return n;
}

void WriteFaults::setListener(Listener listener)
{
    std::vector<Fault> untold;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_listener = std::move(listener);
        if (m_listener) untold.swap(m_untold);
        listener = m_listener;
    }
    for (const Fault& f : untold) listener(f);
}

void WriteFaults::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.clear();
    m_untold.clear();
}

} // namespace Utils

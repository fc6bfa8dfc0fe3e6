#pragma once
// qv::InstalledFactory<T>: the one process-wide instance of a factory seam, which an engine (or a
// test) installs and the signalling reads; both from any thread.
#include <memory>
#include <mutex>

namespace qv {

template <class T>
class InstalledFactory {
public:
    static void install(std::shared_ptr<T> factory)
    {
        std::lock_guard<std::mutex> guard(lock());
        slot() = std::move(factory);
    }
    static std::shared_ptr<T> current()
    {
        std::lock_guard<std::mutex> guard(lock());
        return slot();
    }

private:
    static std::mutex& lock()
    {
        static std::mutex m;
        return m;
    }
    static std::shared_ptr<T>& slot()
    {
        static std::shared_ptr<T> s;
        return s;
    }
};

} // namespace qv

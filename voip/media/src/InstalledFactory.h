#pragma once
// qv::InstalledFactory<T>: the one process-wide instance of a factory seam, which an engine (or a
// test) installs and the signalling reads; both from any thread.
#include "Utils/Mutex.h"

#include <memory>

namespace qv {

template <class T>
class InstalledFactory {
public:
    static void install(std::shared_ptr<T> factory)
    {
        Holder& h = holder();
        Utils::MutexLock guard(h.lock);
        h.slot = std::move(factory);
    }
    static std::shared_ptr<T> current()
    {
        Holder& h = holder();
        Utils::MutexLock guard(h.lock);
        return h.slot;
    }

private:
    struct Holder {
        Utils::Mutex lock;
        std::shared_ptr<T> slot TK_GUARDED_BY(lock);
    };
    static Holder& holder()
    {
        static Holder h;
        return h;
    }
};

} // namespace qv

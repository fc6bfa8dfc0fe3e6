#pragma once
// Tallik::ProfileCards::UgcDownloadSlots: at most five card document downloads at a time in a
// window; further ones wait in arrival order. A holder runs with a release it must call once when
// its download ends. The slots are a semaphore of five held by the context. Thread: its UI thread.
#include "Tallik/Utils/Semaphore.h"

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::ProfileCards {

class UgcDownloadSlots {
public:
    static constexpr int kLimit = 5;
    using Release = std::function<void()>;

    explicit UgcDownloadSlots(TKD::UiContext& ctx) : m_downloadSemaphore(ctx, kLimit) {}
    static UgcDownloadSlots& of(TKD::UiContext& ctx);

    // Runs work now when a slot is free, else when one frees up.
    void acquire(std::function<void(Release)> work);
    int running() const { return m_downloadSemaphore.count(); }
    int waiting() const { return static_cast<int>(m_downloadSemaphore.waiting()); }
    const Utils::Semaphore& downloadSemaphore() const { return m_downloadSemaphore; }

private:
    Utils::Semaphore m_downloadSemaphore;
};

} // namespace Tallik::ProfileCards

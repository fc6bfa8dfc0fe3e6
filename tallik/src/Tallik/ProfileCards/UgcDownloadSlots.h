#pragma once
// Tallik::ProfileCards::UgcDownloadSlots: at most five card document downloads at a time in a
// window; further ones wait in arrival order. A holder runs with a release it must call once when
// its download ends. The context's single. Thread: its UI thread.
#include <deque>
#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::ProfileCards {

class UgcDownloadSlots {
public:
    static constexpr int kLimit = 5;
    using Release = std::function<void()>;

    explicit UgcDownloadSlots(TKD::UiContext&) {}
    static UgcDownloadSlots& of(TKD::UiContext& ctx);

    // Runs work now when a slot is free, else when one frees up.
    void acquire(std::function<void(Release)> work);
    int running() const { return m_running; }
    int waiting() const { return static_cast<int>(m_waiting.size()); }

private:
    void start(std::function<void(Release)> work);

    int m_running = 0;
    std::deque<std::function<void(Release)>> m_waiting;
};

} // namespace Tallik::ProfileCards

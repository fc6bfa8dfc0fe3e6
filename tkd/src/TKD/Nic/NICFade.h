#pragma once
// TKD::Nic::NICFade: a fade-in from 0.0 to 1.0 over a duration on the application clock
// (tkd_appTime). While it runs, onFrame is called every frame; once its value reaches 1.0,
// onDone once. Owned by the view that shows it; ends with it. Thread: its UI thread only.
#include <cstdint>
#include <functional>

namespace TKD {
class UiContext;
}

namespace TKD::Nic {

class NICFade {
public:
    static constexpr int kFrameMs = 16;

    NICFade(UiContext& ctx, int durationMs, std::function<void()> onFrame, std::function<void()> onDone);
    NICFade(const NICFade&) = delete;
    NICFade& operator=(const NICFade&) = delete;
    ~NICFade();

    double value() const;

private:
    void tick();

    UiContext& m_ctx;
    int m_durationMs;
    uint64_t m_start;
    std::function<void()> m_onFrame;
    std::function<void()> m_onDone;
    uint64_t m_timer = 0;
};

} // namespace TKD::Nic

#pragma once
// Tallik::Chat::Elements::FrameTicker: the frame clock of an animated element. It starts when
// the element paints, advances every 16 ms on the window's scheduler and repaints the element,
// and stops by itself once the element has no host or lies outside the host's cache area (the
// next paint starts it again). Owned by its element; stopped when destroyed.
#include <cstdint>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat::Elements {

class Element;

class FrameTicker {
public:
    static constexpr int kFrameMs = 16;

    FrameTicker(TKD::UiContext& ctx, const Element& element) : m_ctx(ctx), m_element(element) {}
    ~FrameTicker() { stop(); }
    FrameTicker(const FrameTicker&) = delete;
    FrameTicker& operator=(const FrameTicker&) = delete;

    // Called from the element's paint.
    void ensureRunning();
    void stop();
    bool running() const { return m_timer.has_value(); }
    uint64_t elapsedMs() const { return m_ms; }

private:
    TKD::UiContext& m_ctx;
    const Element& m_element;
    uint64_t m_ms = 0;
    std::optional<uint64_t> m_timer;
};

} // namespace Tallik::Chat::Elements

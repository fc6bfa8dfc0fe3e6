#pragma once
// Tallik::Widgets::ClickMask: the kinds of click delivered within the last 50 ms in one window,
// shared by its mouse listeners so that of nested listeners only the innermost delivers a click.
// Per window in ctx.single<ClickMask>(); the reset runs on the context's scheduler.
#include <cstdint>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class ClickMask {
public:
    static constexpr int kResetScheduled = 1;
    static constexpr int kClick = 4;
    static constexpr int kContextMenu = 8;
    static constexpr int kWindowMs = 50;

    explicit ClickMask(TKD::UiContext& ctx) : m_ctx(ctx) {}
    ~ClickMask();
    ClickMask(const ClickMask&) = delete;
    ClickMask& operator=(const ClickMask&) = delete;

    bool has(int flag) const { return (m_mask & flag) != 0; }
    // Marks flag as delivered; the whole mask clears 50 ms after the first mark.
    void mark(int flag);
    int value() const { return m_mask; }

private:
    TKD::UiContext& m_ctx;
    int m_mask = 0;
    uint64_t m_reset = 0;
};

} // namespace Tallik::Widgets

#pragma once
// Tallik::Calls::CallBarFlex: how the top call bars share the width: the selected bar stretches
// by 80, a hovered one by 30, the others stand 100 px wide at rest; a tap grows the new selection
// from 15 to 80 and a hover grows the bar from 15 to 30 over 250 ms while the others stretch by
// 15. Time comes from the window's scheduler (start/advance by the caller). Qt-free.
#include <cstdint>
#include <vector>

namespace Tallik::Calls {

class CallBarFlex {
public:
    static constexpr int kRest = 15;
    static constexpr int kSelected = 80;
    static constexpr int kHovered = 30;
    static constexpr int kFixedWidth = 100;
    static constexpr int kDurationMs = 250;

    enum class Animation { none, tap, hover };
    // One bar: stretch by flex, or a fixed kFixedWidth when not stretching.
    struct Slot {
        bool stretch = false;
        int flex = 0;
        bool operator==(const Slot&) const = default;
    };

    int selected() const { return m_selected; }
    int hovered() const { return m_hovered; }
    bool isHovering() const { return m_hovering; }
    Animation animation() const { return m_animation; }
    bool isExpanded(int index) const { return index == m_selected || index == m_hovered; }
    // The lobby bar's rule: open while selected, or hovered while the pointer is still on it.
    bool isLobbyExpanded(int index) const { return index == m_selected || (index == m_hovered && m_hovering); }

    void tap(int index);
    void enter(int index);
    void leave(int index);
    // Moves the running animation on; it ends after kDurationMs.
    void advance(int ms);
    bool isRunning() const { return m_animation != Animation::none && m_elapsed < kDurationMs; }
    // The slots of count shown bars (at most two are shown; one bar is always selected).
    std::vector<Slot> slots(int count);

private:
    int tweenValue(int to) const;

    int m_selected = 0;
    int m_hovered = -1;
    bool m_hovering = false;
    Animation m_animation = Animation::none;
    int m_elapsed = 0;
};

} // namespace Tallik::Calls

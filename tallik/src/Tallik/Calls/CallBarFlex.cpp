/*
 * Keeps the selection, the hover and one running animation as plain numbers and turns them into
 * widths on request. tap() and enter() restart the clock, advance() moves it and slots() reads it.
 * slots() also settles a finished animation, so it has to be called once more after the last
 * advance().
 */
#include "Tallik/Calls/CallBarFlex.h"

#include <algorithm>

namespace Tallik::Calls {

void CallBarFlex::tap(int index)
{
    if (index == m_selected) return;
    m_animation = Animation::tap;
    m_hovered = -1;
    m_elapsed = 0;
    m_selected = index;
    m_hovering = false;
}

void CallBarFlex::enter(int index)
{
    if (index == m_selected) return;
    m_animation = Animation::hover;
    m_hovering = true;
    m_elapsed = 0;
    m_hovered = index;
}

void CallBarFlex::leave(int index)
{
    if (index == m_selected) return;
    m_hovering = false;
}

void CallBarFlex::advance(int ms)
{
    m_elapsed = std::min(kDurationMs, m_elapsed + ms);
}

int CallBarFlex::tweenValue(int to) const
{
    // Halfway through a tap, at 125 ms, this gives 15 + 65 * 125 / 250 = 47 in whole numbers.
    return kRest + (to - kRest) * m_elapsed / kDurationMs;
}

std::vector<CallBarFlex::Slot> CallBarFlex::slots(int count)
{
    count = std::min(count, 2);
    if (count == 1) m_selected = 0;
    std::vector<Slot> out(static_cast<size_t>(std::max(count, 0)));
    if (!isRunning()) {
        m_animation = Animation::none;
        // A hover already left is dropped here, once its growth has ended.
        if (!m_hovering) m_hovered = -1;
        for (int i = 0; i < count; ++i) {
            if (i == m_selected)
                out[size_t(i)] = {true, kSelected};
            else if (i == m_hovered)
                out[size_t(i)] = {true, kHovered};
        }
        return out;
    }
    for (int i = 0; i < count; ++i) {
        int flex = kRest;
        if (m_animation == Animation::tap && i == m_selected) flex = tweenValue(kSelected);
        if (m_animation == Animation::hover) {
            if (i == m_hovered) flex = tweenValue(kHovered);
            if (i == m_selected) flex = kSelected;
        }
        out[size_t(i)] = {true, flex};
    }
    return out;
}

} // namespace Tallik::Calls

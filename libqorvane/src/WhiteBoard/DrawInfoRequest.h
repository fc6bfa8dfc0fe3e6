#pragma once
// WhiteBoard::DrawInfoRequest: the application's question "what lies nearest to this point?",
// pending in a painter until its stream takes it. Guarded by the painter's picture lock.
#include <cstdint>

namespace WhiteBoard {

struct DrawInfoRequest {
    void set(int32_t px, int32_t py) noexcept
    {
        pending = true;
        x = px;
        y = py;
    }
    // The pending point, taken; false when none waits.
    bool take(int32_t& px, int32_t& py) noexcept
    {
        if (!pending) return false;
        pending = false;
        px = x;
        py = y;
        return true;
    }

    bool pending = false;
    int32_t x = 0, y = 0;
};

} // namespace WhiteBoard

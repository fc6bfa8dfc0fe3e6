#pragma once
// Tallik::Widgets::PointerState: the press state of one control (buttons held during the press,
// the drag bit, the press position), owned by the control when it must survive a rebuild of its
// listener.
#include <QPointF>

#include <cstdint>

namespace Tallik::Widgets {

struct PointerState {
    static constexpr int64_t kPrimary = 1;
    static constexpr int64_t kSecondary = 2;
    static constexpr int64_t kDrag = 0x10000;

    int64_t buttons = 0;
    QPointF pressPosition;
};

} // namespace Tallik::Widgets

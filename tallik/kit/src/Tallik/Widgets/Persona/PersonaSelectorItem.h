#pragma once
// Tallik::Widgets::PersonaSelectorItem: the overlay item of the persona and number popup, of the
// kind placed under its anchor at the anchor's left edge and width without being measured,
// directly below it; its content is at most as tall as the window leaves less 32 px.
#include "Tallik/Widgets/Overlay/LTWOverlayUnderWithSomeWidth.h"

namespace Tallik::Widgets {

class PersonaSelectorItem : public LTWOverlayUnderWithSomeWidth {
public:
    static constexpr int kBottomRoom = 32;
    PersonaSelectorItem(int64_t id, OverlayAnchor anchor, std::function<void()> onDispose, QWidget* content);
    QRect geometry() const override;
};

} // namespace Tallik::Widgets

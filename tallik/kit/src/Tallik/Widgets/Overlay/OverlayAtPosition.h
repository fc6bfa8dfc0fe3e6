#pragma once
// Tallik::Widgets::OverlayAtPosition: a popup at a point of the window (context menus), moved in
// from the right and bottom edges when it would cross them.
#include "Tallik/Widgets/Overlay/LTOverlayItem.h"

#include <QPointF>

namespace Tallik::Widgets {

class OverlayAtPosition : public LTOverlayItem<OverlayItem> {
public:
    OverlayAtPosition(int64_t id, QPointF at, QWidget* widget);
    void align(TKD::UiContext& ctx) override;

    const QPointF at;
};

} // namespace Tallik::Widgets

#pragma once
// Tallik::Widgets::DropDownOverlayItem: a list dropped under its anchor: as wide as the anchor, 10
// below it, ending at the latest 16 above the window's bottom edge; its content scrolls in a popup
// box.
#include "Tallik/Widgets/Overlay/RelatedOverlayItem.h"

class QScrollArea;

namespace Tallik::Widgets {

class DropDownOverlayItem : public RelatedOverlayItem {
public:
    DropDownOverlayItem(int64_t id, OverlayAnchor anchor, std::function<void()> onDispose, QWidget* content);

    // Pushes a drop-down with that id (0 or less: a fresh one); returns the id.
    static int64_t show(TKD::UiContext& ctx, int64_t id, std::function<void()> onDispose, OverlayAnchor anchor,
                        QWidget* content);

    QScrollArea* scrollArea() const { return m_scroll; }
    QRect geometry() const override;

protected:
    void alignRelated(QRect anchor) override;

private:
    static QWidget* wrap(QWidget* content, QScrollArea*& scroll);

    QScrollArea* m_scroll = nullptr;
};

} // namespace Tallik::Widgets

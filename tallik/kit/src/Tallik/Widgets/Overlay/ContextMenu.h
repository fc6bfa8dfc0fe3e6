#pragma once
// Tallik::Widgets::ContextMenu: the kit's popup menu: a popup box with an optional title over a
// table of items (round icon column when any item has an icon, text, check mark or chevron). It is
// an overlay item: a tap or right tap outside it and Escape close it; choosing an item closes it,
// then runs the item's action.
#include "Tallik/Widgets/Overlay/CMItem.h"
#include "Tallik/Widgets/Overlay/OverlayAnchor.h"
#include "Tallik/Widgets/Layout/RoundBox.h"

#include <QColor>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class MouseListener;

class ContextMenu : public RoundBox {
public:
    // Colours of a row: text, icon, icon background (none: transparent).
    struct RowColors {
        QColor text;
        QColor icon;
        std::optional<QColor> iconBackground;
    };
    static RowColors colorsOf(const CMItem& item);

    // At a window position, moved in from the right and bottom edges.
    static int64_t showAt(TKD::UiContext& ctx, std::vector<CMItem> items, QPointF windowPos);
    // 10 under the anchor, left edges aligned.
    static int64_t showUnder(TKD::UiContext& ctx, std::vector<CMItem> items, OverlayAnchor anchor);
    // Right clicks on child call onMenu with their window position.
    static MouseListener* region(TKD::UiContext& ctx, QWidget* child, std::function<void(QPointF)> onMenu);

    ContextMenu(TKD::UiContext& ctx, std::vector<CMItem> items, std::optional<QString> title = std::nullopt);

    bool hasIcons() const { return m_hasIcons; }
    // The text cell of a row (none for a separator).
    QWidget* textCell(int row) const;
    QWidget* iconCell(int row) const;

private:
    // The round 36 icon of an item: its asset at 20 x 20 on the item's background, disabled with it.
    QWidget* _icon(const CMItem& item, std::function<void()> onTap);
    void choose(int row);

    TKD::UiContext& m_ctx;
    std::vector<CMItem> m_items;
    bool m_hasIcons = false;
    std::vector<QWidget*> m_texts;
    std::vector<QWidget*> m_icons;
};

} // namespace Tallik::Widgets

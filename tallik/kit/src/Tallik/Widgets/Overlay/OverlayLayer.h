#pragma once
// Tallik::Widgets::OverlayLayer: the one popup surface of a window. It holds the item list
// (dialogs, menus, anchored popups; later ones above), the tooltip slot and the positioned slot,
// and announces each change to the window's AppOverlay, which redraws once per turn. Popups are
// never pop-up windows. State per window in ctx.single<OverlayLayer>(); GUI thread only.
// Every pushed widget belongs to the layer until its removed item ends on the next turn, or with
// the layer.
#include "TKD/Lifetime.h"
#include "Tallik/Widgets/Overlay/OverlayAnchor.h"
#include "Tallik/Widgets/Overlay/OverlayItem.h"

#include <QPointF>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

struct OverlayDialogOptions {
    bool escapable = true;
    int64_t itemId = 0; // 0 or less: a fresh id
    std::function<void()> onDispose;
};

class OverlayLayer {
public:
    using DialogOptions = OverlayDialogOptions;
    struct SlotEdges {
        std::optional<double> left, top, right, bottom;
        bool fixPos = false;
        std::function<void()> onDispose;
    };

    explicit OverlayLayer(TKD::UiContext& ctx);
    ~OverlayLayer();

    // The next id of this window (the first is 1; never reused).
    static int64_t nextId(TKD::UiContext& ctx);

    // Item list.
    static void pushItem(TKD::UiContext& ctx, std::unique_ptr<OverlayItem> item);
    static int64_t pushDialog(TKD::UiContext& ctx, QWidget* widget, DialogOptions options = {});
    // Closes the lowest dialog first, then pushes.
    static int64_t showDialog(TKD::UiContext& ctx, QWidget* widget, DialogOptions options = {});
    // The first dialog in list order (the first showing widget, when given).
    static void closeDialog(TKD::UiContext& ctx, QWidget* widget = nullptr);
    static void removeItem(TKD::UiContext& ctx, int64_t id);
    static void removeWidget(TKD::UiContext& ctx, QWidget* widget);
    static void removeTopItem(TKD::UiContext& ctx);
    static void remove(TKD::UiContext& ctx, QWidget* widget = nullptr);
    static void onItemChanged(TKD::UiContext& ctx, int64_t id);
    static bool hasItem(TKD::UiContext& ctx);
    // Whether a dialog or item shows widget.
    static bool isShown(TKD::UiContext& ctx, const QWidget* widget);

    // Anchored items; positions in window (root) coordinates.
    static int64_t showAt(TKD::UiContext& ctx, QPointF at, QWidget* widget);
    static int64_t showUnder(TKD::UiContext& ctx, OverlayAnchor anchor, QWidget* widget, double shiftY = 10);
    // Content under anchor, right edges aligned, in the overlay of anchor's window (or, before the
    // window has its overlay, as a plain child of the window).
    static void showUnderRight(QWidget* anchor, QWidget* content);
    static void showUnderRight(TKD::UiContext& ctx, OverlayAnchor anchor, QWidget* widget, double shift = 0);
    static int64_t showUnderCenter(TKD::UiContext& ctx, int64_t id, OverlayAnchor anchor,
                                   std::function<void()> onDispose, QWidget* widget);
    static int64_t showUnderWithSameWidth(TKD::UiContext& ctx, OverlayAnchor anchor, QWidget* widget,
                                          std::function<void()> onDispose = nullptr, double shiftY = 2);

    // Positioned slot: drawn only while the item list and the tooltip slot are empty.
    static void show(TKD::UiContext& ctx, QWidget* widget, SlotEdges edges);
    static void showAtCenterOf(TKD::UiContext& ctx, QWidget* anchor, QWidget* widget);
    static void showLeftOf(TKD::UiContext& ctx, QWidget* anchor, std::function<void()> onDispose, QWidget* widget);
    static void showAboveLeft(TKD::UiContext& ctx, QWidget* anchor, QWidget* widget,
                              std::function<void()> onDispose = nullptr, double shiftX = 0, double shiftY = 0);
    static void showAboveRight(TKD::UiContext& ctx, QWidget* anchor, std::function<void()> onDispose, QWidget* widget);

    // Tooltip slot.
    static void showTooltip(TKD::UiContext& ctx, std::unique_ptr<OverlayItem> item);
    static void hideTooltip(TKD::UiContext& ctx, int64_t id);
    static void updateTooltipWidget(TKD::UiContext& ctx, int64_t id, QWidget* widget);
    static OverlayItem* tooltip(TKD::UiContext& ctx);

    // The popup box: padding 8, white, radius 8, the popup shadow.
    static QWidget* defaultBox(QWidget* content);
    // A point of w in window (root) coordinates.
    static QPointF toWindow(TKD::UiContext& ctx, const QWidget* w, QPointF local);

    // Read by the overlay widget.
    const std::vector<std::unique_ptr<OverlayItem>>& items() const { return m_items; }
    OverlayItem* tooltipItem() const { return m_tooltip.get(); }
    QWidget* slotWidget() const { return m_slot; }
    SlotEdges& slotEdges() { return m_slotEdges; }
    bool slotCatcher() const { return m_slotCatcher; }
    // The id of the topmost escapable item, -1 when none.
    int64_t lastEscapableId() const;
    // The window size the layer places items in.
    QSize windowSize() const;

    // Set by the overlay widget while it exists.
    std::function<void()> changeListener;

private:
    void onChanged();
    void disposeItem(std::unique_ptr<OverlayItem> item);
    void clearSlot(bool callOnDispose);
    void takeWidget(QWidget* w);

    TKD::UiContext& m_ctx;
    int64_t m_lastId = 0;
    std::vector<std::unique_ptr<OverlayItem>> m_items;
    // Removed items until their deferred end.
    std::vector<std::unique_ptr<OverlayItem>> m_gone;
    std::unique_ptr<OverlayItem> m_tooltip;
    QPointer<QWidget> m_slot;
    SlotEdges m_slotEdges;
    bool m_slotCatcher = false;
    TKD::Lifetime m_lifetime;
};

} // namespace Tallik::Widgets

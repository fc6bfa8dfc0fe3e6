#pragma once
// Tallik::Chat::History::HistoryView: the history list on screen. It hosts the core's
// MessageListLayout over a history model and the scroll position it makes for the model's
// controller. Offsets are bottom-up: an item at layout offset o of height h paints at
// y = H - (o - S) - h (H the viewport's height, S the offset), rounded to device pixels.
// Layout runs in a posted step after every change and keeps the rows within 250 px of the
// viewport; paintEvent only paints the rows of the last layout that meet the clip. Rows are
// element trees that the row builder gets from the items; the view is their host and routes
// hover, clicks, context menus and 30 px drags through one PointerDispatcher, retargeted to the
// row under the pointer (kept on the pressed row while the button is held). Wheel steps scroll, touchpad
// drags fling on release, and a frame ticker runs flings and animations. The owner (the chat
// history widget or the search page) sets and clears the model; the UI thread.
#include "Tallik/Chat/Elements/Element.h"
#include "Tallik/Chat/Elements/PointerDispatcher.h"
#include "Tallik/Chat/HistoryCore/ChatHistoryScrollController.h"
#include "Tallik/Chat/HistoryCore/ChatScrollPosition.h"
#include "Tallik/Chat/HistoryCore/HistoryItem.h"
#include "Tallik/Chat/HistoryCore/MessageListLayout.h"
#include "Tallik/Chat/HistoryCore/PhysicsVelocityTracker.h"

#include <QAbstractScrollArea>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat::History {

class ChatScrollbar;
class HistoryFrameTicker;
class MsgHistoryModel;

class HistoryView : public QAbstractScrollArea, public Elements::ElementHost {
public:
    static constexpr double kCacheExtent = 250;

    // The drawing of an item for a width (the item builds it lazily and caches it per width);
    // null for none. The view lays it out at that width when it is new or asked to.
    using RowBuilder = std::function<std::shared_ptr<Elements::Element>(HistoryItem& item, double width)>;

    struct Row {
        int index = 0;
        double layoutOffset = 0;
        double height = 0;
        double y = 0; // the row's top in the viewport
        std::shared_ptr<HistoryItem> item;
        std::shared_ptr<Elements::Element> element;
    };

    HistoryView(TKD::UiContext& ctx, RowBuilder rows, QWidget* parent = nullptr);
    ~HistoryView() override;

    // Shows model, scrolled through controller, for which the view makes its scroll position;
    // nulls let both go. The model and the controller must outlive their showing.
    void setModel(MsgHistoryModel* model, ChatHistoryScrollController* controller);
    MsgHistoryModel* model() const { return m_model; }
    // Something changed (the model's update callback): lays out in a posted step.
    void requestLayout();
    // Runs a pending layout at once.
    void layoutNow();
    bool layoutPending() const { return m_layoutPending; }

    ChatScrollPosition* position() const { return m_position.get(); }
    ChatScrollbar* scrollbar() const { return m_scrollbar; }
    const MessageListLayout& listLayout() const { return m_layout; }
    const std::vector<Row>& rows() const { return m_rows; }
    const Row* rowOf(int index) const;
    // The scroll offset the last layout used.
    double layoutScrollOffset() const { return m_layoutS; }

    // ElementHost.
    void requestRepaint(const Elements::Element& element) override;
    void requestRelayout(const Elements::Element& element) override;
    QRectF globalRect(const Elements::Element& element) const override;
    bool isInCacheArea(const Elements::Element& element) const override;
    // The element's row meets the viewport of a shown window.
    bool isOnScreen(const Elements::Element& element) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void runLayout();
    double heightFor(int index, double width);
    std::shared_ptr<Elements::Element> elementFor(int index, double width);
    void onPositionChanged();
    void onFrame(double now);
    void afterInput();
    const Row* rowOfElement(const Elements::Element& element) const;
    const Row* rowAt(QPointF at) const;
    // Points the dispatcher at the row's drawing (none: no row), holding it alive meanwhile.
    void pointAt(const Row* row);
    // A viewport point in the coordinates of the dispatcher's row; false when that row is gone.
    bool toPointerRow(QPointF at, QPointF* local);
    void showPointerLook();
    double roundToDevice(double v) const;

    TKD::UiContext& m_ctx;
    RowBuilder m_rowBuilder;
    MsgHistoryModel* m_model = nullptr;
    ChatHistoryScrollController* m_controller = nullptr;
    std::unique_ptr<ChatScrollPosition> m_position;
    MessageListLayout m_layout;
    ChatScrollbar* m_scrollbar = nullptr;
    HistoryFrameTicker* m_ticker = nullptr;
    std::vector<Row> m_rows;
    double m_layoutS = 0;
    bool m_layoutPending = false;
    bool m_inFrame = false;
    // The width each drawing was last laid out at; dropped for drawings that asked to relayout.
    std::unordered_map<const Elements::Element*, std::pair<std::weak_ptr<Elements::Element>, double>> m_laidOut;
    // The window's size at the last layout.
    QSize m_windowSize;

    Elements::PointerDispatcher m_pointer;
    std::shared_ptr<Elements::Element> m_pointerRoot;
    // Where the pointer rests over the viewport without a button held; none while a button is
    // held or after it left. A layout that replaced the drawing under it hovers the new one.
    std::optional<QPointF> m_restingPointer;
    PhysicsVelocityTracker m_velocity;
    bool m_touchpadDrag = false;
    double m_touchpadTravel = 0;
};

} // namespace Tallik::Chat::History

#pragma once
// Tallik::Chat::History::ChatSelectableRegion: the selection region of a chat's history (or of
// the in-chat search's result history). The texts of the history's items register their
// selectables with it (it is the MessageContext's selection registrar); the region turns mouse
// gestures on the list and the text-editing keys of its focus node into selection events of its
// container and copies the selected content. A press with the primary button clears the
// selection, a drag selects from the press to the pointer (scrolling the list while the pointer
// is beyond its edges), a double click selects a word; a touch or pen held still for a while
// selects the word under it and, moved on, extends the selection to it; a tap clears. Focus
// leaving the node clears the
// selection unless it moves into an overlay popup or another window. No handles, toolbar or
// magnifier are shown. One region of a window is live at a time (the newest; instance()), which
// the static operations and the message menu's "Copy" reach. Thread: the UI thread.
#include "TKD/Lifetime.h"
#include "Tallik/Chat/History/ChatSelectableRegionContainer.h"
#include "Tallik/Chat/History/ChatTextKey.h"
#include "Tallik/Chat/History/ChatTextSelectionRegistrar.h"
#include "Tallik/Chat/HistoryCore/SelectionSoredInfo.h"

#include <QEvent>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QMouseEvent;

namespace TKD {
class UiContext;
}

namespace Tallik::Chat::History {

class ChatRenderParagraph;
class HistoryView;

class ChatSelectableRegion : public QObject, public ChatTextSelectionRegistrar {
public:
    // The drag threshold of a mouse (device-independent pixels).
    static constexpr double kPanSlop = 2;
    // One step of the list toward a dragged edge beyond it, at most, per frame.
    static constexpr double kEdgeScrollStep = 40;
    static constexpr int kFrameMs = 16;
    // A touch or pen held this long without moving past kTouchSlop is a long press.
    static constexpr int kLongPressMs = 500;
    static constexpr double kTouchSlop = 18;

    // The window's live regions, newest last: the static key through which the static
    // operations reach the live region.
    struct Instance {
        explicit Instance(TKD::UiContext&) {}
        std::vector<ChatSelectableRegion*> regions;
    };

    // Over a history view: its viewport takes the gestures, the view is the focus node, the
    // texts' places and the edge scrolling come from its rows and scroll position.
    ChatSelectableRegion(TKD::UiContext& ctx, HistoryView& view);
    // Over any widget that hosts chat texts (the gestures' target) with its focus node.
    ChatSelectableRegion(TKD::UiContext& ctx, QWidget* target, QWidget* focusNode);
    ~ChatSelectableRegion() override;
    ChatSelectableRegion(const ChatSelectableRegion&) = delete;
    ChatSelectableRegion& operator=(const ChatSelectableRegion&) = delete;

    // The live region of the window; none without one.
    static ChatSelectableRegion* instance(TKD::UiContext& ctx);
    // Whether the live region's selected content is a non-empty text.
    static bool isHaveSelectedContent(TKD::UiContext& ctx);
    // Puts the live region's selected content (trailing white space removed) on the clipboard;
    // nothing without a region or content.
    static void copySelectedContenet(TKD::UiContext& ctx);
    // Whether a message's menu offers "Copy" for the message with this ts.
    static bool isCanCopy(TKD::UiContext& ctx, uint64_t ts);
    // Copies the selection, or without one the whole content of the message with this ts.
    static void copy(TKD::UiContext& ctx, uint64_t ts);
    // The selection memory of the window's chat texts: a selection remembered under a text's key
    // (replacing an earlier one), taken back only by a text of the same length, forgotten.
    static void saveInfo(TKD::UiContext& ctx, ChatTextKey key, SelectionPosition start, SelectionPosition end,
                         int textLength);
    static std::optional<SelectionSoredInfo> getInfo(TKD::UiContext& ctx, ChatTextKey key, int textLength);
    static void clearInfo(TKD::UiContext& ctx, ChatTextKey key);
    // Empties the selection memory of the window's chat texts.
    static void clearSrotedInfo(TKD::UiContext& ctx);
    // The window's paragraph registry (ChatTextRegistry): a paragraph lists itself from its
    // construction to its disposal.
    static void addNewParagraph(TKD::UiContext& ctx, ChatRenderParagraph& paragraph);
    static void removeParagraph(TKD::UiContext& ctx, ChatRenderParagraph& paragraph);

    // ChatTextSelectionRegistrar.
    void add(ChatSelectableFragment* selectable) override;
    void remove(ChatSelectableFragment* selectable) override;

    // Moves the focus listener to another node; a differing focus is handled at once.
    void setFocusNode(QWidget* node);
    QWidget* focusNode() const { return m_focusNode; }

    void selectAll();
    void clearSelection() { _clearSelection(); }
    // The container's selected content; none when no text gives one.
    std::optional<QString> selectedContent() const { return m_container.getSelectedContent(); }
    ChatSelectableRegionContainer& container() { return m_container; }
    bool isRegistered() const { return !m_container.isEmpty(); }

    // Copies the selected content (the region's copy action without an override).
    void copySelection() { _copy(); }
    // An action for the copy intent further up that takes the region's place (none: the region's).
    std::function<void()> copyOverride;

    // Called when the reported selected content changes (the history sets none).
    std::function<void(const std::optional<QString>&)> onSelectionChanged;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void init(QWidget* target, QWidget* focusNode);
    std::optional<QRectF> rectOf(const ChatSelectableFragment& selectable) const;
    bool scrollToward(QPointF global);
    double scrollOffset() const;

    // Gestures.
    bool handleMouse(QEvent* event);
    void _startNewMouseSelectionGesture();
    void _handleMouseDragStart(QPointF global);
    void _handleMouseDragUpdate(QPointF global);
    void _handleMouseDragEnd();
    // Touch and pen (their mouse events as Qt synthesizes them).
    void handleTouch(QEvent::Type type, const QMouseEvent& event);
    void _handleTouchLongPressStart(QPointF global);
    void _handleTouchLongPressMoveUpdate(QPointF global);
    void _handleTouchLongPressEnd();
    void cancelLongPress();
    // A press and release of the primary button or a touch without a drag or long press.
    void _handleTap();
    void _selectWordAt(QPointF global);
    void _selectStartTo(QPointF global);
    void _selectEndTo(QPointF global, bool continuous);
    void _triggerSelectionEndEdgeUpdate();
    void _finalizeSelection();
    void _clearSelection();
    void _updateSelectedContentIfNeeded();
    void _handleFocusChanged(bool hasFocus);
    bool isFocusKept() const;

    // Keys.
    bool handleKey(QKeyEvent* event);
    void _copy();
    void _granularlyExtendSelection(ChatTextGranularity granularity, bool forward);
    void _directionallyExtendSelection(bool forward);
    bool _determineIsAdjustingSelectionEnd(bool forward);

    TKD::UiContext& m_ctx;
    QPointer<HistoryView> m_view;
    QPointer<QWidget> m_target;
    QPointer<QWidget> m_focusNode;
    ChatSelectableRegionContainer m_container;

    // The pending end edge of a continuous drag, and whether its repeat is scheduled.
    std::optional<QPointF> m_selectionEndPosition;
    bool m_scheduledSelectionEndEdgeUpdate = false;
    // The moving edge of keyboard extension (none until the first after a clear) and the global
    // horizontal baseline of vertical extension.
    std::optional<bool> m_adjustingSelectionEnd;
    std::optional<double> m_selectionBaseline;
    std::optional<QString> m_lastSelectedContent;

    bool m_pressed = false;
    bool m_dragging = false;
    bool m_doubleClicked = false;
    QPointF m_pressAt;
    // The touch or pen down, whether it moved past the slop, whether its long press began.
    bool m_touchDown = false;
    bool m_touchMoved = false;
    bool m_touchLongPressed = false;
    QPointF m_touchAt;
    uint64_t m_longPressTimer = 0;
    TKD::Lifetime m_lifetime;
};

} // namespace Tallik::Chat::History

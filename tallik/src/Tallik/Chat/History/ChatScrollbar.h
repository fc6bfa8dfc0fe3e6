#pragma once
// Tallik::Chat::History::ChatScrollbar: the overlay scrollbar of the history, a strip at the
// right edge of the list. The thumb (8 px, radius 8, at least 48 px long, down to 18 past an
// end) shows while the list scrolls and fades out over 300 ms from 600 ms after; its colour is
// the text colour at 0.1, blending to 0.5 over 200 ms while the pointer is over the strip, 0.6
// while held. Dragging the thumb moves the list; while it is held the list is brought back where
// the drag put it whenever the history's corrections moved it (ChatScrollPositionThumbHold). A
// press on the track pages by 0.8 of the viewport. The history view owns it and reports
// scrolling; the UI thread.
#include "Tallik/Chat/HistoryCore/ChatScrollPositionThumbHold.h"
#include "Tallik/Chat/History/ChatScrollbarGeometry.h"

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat::History {

class ChatScrollbar : public QWidget {
public:
    static constexpr int kWidth = int(ChatScrollbarGeometry::kThickness + 2 * ChatScrollbarGeometry::kCrossAxisMargin);
    static constexpr int kFadeMs = 300;
    static constexpr int kTimeToFadeMs = 600;
    static constexpr int kHoverMs = 200;
    static constexpr int kTrackPageMs = 100;
    static constexpr double kIdleOpacity = 0.1;
    static constexpr double kHoverOpacity = 0.5;
    static constexpr double kDragOpacity = 0.6;

    ChatScrollbar(TKD::UiContext& ctx, ChatScrollPosition& position, QWidget* parent);
    ~ChatScrollbar() override;

    // The list moved (a user scroll, a fling frame, an animation frame, a jump).
    void scrollUpdated();
    // Nothing moves the list any more: the fade-out timer starts.
    void scrollEnded();
    // Places the strip at the right edge of rect (the viewport's area in the parent).
    void place(const QRect& viewportArea);

    // The thumb's handling (pointer positions in this widget).
    void handleThumbPressStart(QPointF local);
    void handleThumbPressUpdate(QPointF local);
    void handleThumbPressEnd(QPointF local, double velocity);
    void handleHover(bool over);

    ChatScrollbarGeometry geometryNow() const;
    bool dragActive() const { return m_dragActive; }
    bool hoverActive() const { return m_hoverActive; }
    // 0 hidden .. 1 shown.
    double fadeOpacity() const { return m_fade; }
    // The thumb's colour before the fade.
    QColor thumbColor() const;
    // The thumb's visibility setting: unset, so the thumb shows only while scrolling.
    bool showScrollbar() const { return false; }
    const ChatScrollPositionThumbHold& hold() const { return m_hold; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void fadeIn();
    void maybeStartFadeoutTimer();
    void cancelFadeoutTimer();
    void fadeTo(double target);

    TKD::UiContext& m_ctx;
    ChatScrollPosition& m_position;
    ChatScrollPositionThumbHold m_hold;
    QVariantAnimation m_fadeAnimation;
    QVariantAnimation m_hoverAnimation;
    double m_fade = 0;
    double m_hover = 0;
    bool m_dragActive = false;
    bool m_hoverActive = false;
    std::optional<uint64_t> m_fadeoutTimer;
    // The press that holds the thumb: where it started and the thumb's top then.
    std::optional<QPointF> m_dragStart;
    double m_dragStartThumbTop = 0;
};

} // namespace Tallik::Chat::History

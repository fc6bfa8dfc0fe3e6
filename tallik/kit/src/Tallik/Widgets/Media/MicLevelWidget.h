#pragma once
// Tallik::Widgets::MicLevelWidget: the user's microphone level as one bar, polled every 40 ms from
// the session's audio-activity state while the bar is shown (not before it is first shown, nor
// while it, a parent or its minimised window is hidden: it reads the level again when shown);
// repaints only when the level changed. The bar's round caps reach half its width past both ends,
// so the widget is that much taller than the drawing above and below; place() puts the drawing.
#include "Tallik/Widgets/Media/AudioActivityState.h"

#include "TKD/Scheduler.h"

#include <QWidget>

class QHideEvent;
class QPaintEvent;
class QShowEvent;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class MicLevelWidget : public QWidget {
public:
    static constexpr int kPollMs = 40;

    MicLevelWidget(TKD::UiContext& ctx, AudioActivityState& state, QSize size, QWidget* parent = nullptr);
    ~MicLevelWidget() override;

    double level() const { return m_level; }
    // The size of the drawing, and the room above and below it for the caps.
    QSize drawingSize() const { return m_drawingSize; }
    // Another drawing size, in place.
    void setDrawingSize(QSize size);
    int capRoom() const { return (m_drawingSize.width() + 1) / 2; }
    // Moves the widget so that the drawing's top-left corner is at topLeft (parent coordinates).
    void place(QPoint topLeft) { move(topLeft - QPoint(0, capRoom())); }
    bool isPolling() const { return m_timer != 0; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void poll();
    void stopPolling();

    TKD::Scheduler& m_scheduler;
    AudioActivityState& m_state;
    TKD::Scheduler::Id m_timer = 0;
    double m_level = 0;
    QSize m_drawingSize;
};

} // namespace Tallik::Widgets

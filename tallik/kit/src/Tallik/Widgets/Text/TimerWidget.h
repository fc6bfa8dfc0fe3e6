#pragma once
// Tallik::Widgets::TimerWidget: a text rebuilt at a fixed interval from a builder that reads the
// current value itself (a running call's "mm:ss"). A new text repaints the widget; its layout is
// asked again only when the text's size changed (a call's seconds in tabular figures keep it).
#include "Tallik/Widgets/Text/PlainTextPainter.h"

#include "TKD/Scheduler.h"

#include <QWidget>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class TimerWidget : public QWidget {
public:
    using Builder = std::function<QString()>;

    TimerWidget(TKD::UiContext& ctx, int intervalMs, Builder builder, const TextLook& look, QWidget* parent = nullptr);
    ~TimerWidget() override;

    // A new interval or builder: the timer starts again from now.
    void reset(int intervalMs, Builder builder);
    // The text of the last build.
    const QString& text() const { return m_text; }
    PlainTextPainter painter() const { return {m_text, m_look, std::nullopt, false}; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild();
    void _startTimer();

    TKD::Scheduler& m_scheduler;
    TKD::Scheduler::Id m_timer = 0;
    int m_intervalMs;
    Builder m_builder;
    TextLook m_look;
    QString m_text;
    QSize m_size; // the text's, for the last build
};

} // namespace Tallik::Widgets

#pragma once
// Tallik::Widgets::WritingText: a text followed by dots that count up every 330 ms ("..", "...",
// "", ".", ...): "is typing" notices and the connecting notice (an empty text: the dots alone).
#include "Tallik/Widgets/Text/PlainTextPainter.h"

#include "TKD/Scheduler.h"

#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class WritingText : public QWidget {
public:
    static constexpr int kStepMs = 330;

    WritingText(TKD::UiContext& ctx, const QString& text, const TextLook& look, std::optional<int> maxLines = {},
                bool ellipsis = false, QWidget* parent = nullptr);
    ~WritingText() override;

    // The dots after dots: "..." after "..", "" after "...".
    static QString nextDots(const QString& dots);

    // A new text keeps the running dots; it shows at the next paint.
    void setText(const QString& text);
    const QString& dots() const { return m_dots; }
    QString shownText() const { return m_text + m_dots; }
    const TextLook& look() const { return m_look; }
    PlainTextPainter painter() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TKD::Scheduler& m_scheduler;
    TKD::Scheduler::Id m_timer = 0;
    QString m_text;
    TextLook m_look;
    std::optional<int> m_maxLines;
    bool m_ellipsis;
    QString m_dots = QStringLiteral("..");
};

} // namespace Tallik::Widgets

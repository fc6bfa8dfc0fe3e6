#pragma once
// Tallik::Widgets::LinesLabel: plain text that breaks only at its line breaks, shows at most a
// number of lines, and ends a line that is too wide with an ellipsis.
#include <QWidget>

namespace Tallik::Widgets {

class LinesLabel : public QWidget {
public:
    LinesLabel(const QString& text, const QFont& font, QColor color, int maxLines, Qt::Alignment align,
               QWidget* parent = nullptr);

    // Too-wide lines fade out at the right edge instead of ending in an ellipsis.
    void setFade(bool fade);
    bool fades() const { return m_fade; }
    // The lines as painted at the current width (whole when they fade).
    QStringList shownLines() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QStringList m_lines;
    QColor m_color;
    Qt::Alignment m_align;
    bool m_fade = false;
};

} // namespace Tallik::Widgets

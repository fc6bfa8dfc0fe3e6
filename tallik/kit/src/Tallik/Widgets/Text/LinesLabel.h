#pragma once
// Tallik::Widgets::LinesLabel: plain text that breaks only at its line breaks, shows at most a
// number of lines, and ends a line that is too wide with an ellipsis. In its wrapping mode a line
// wider than the wrap width breaks at word boundaries instead.
#include <QStringList>
#include <QWidget>

namespace Tallik::Widgets {

class LinesLabel : public QWidget {
public:
    LinesLabel(const QString& text, const QFont& font, QColor color, int maxLines, Qt::Alignment align,
               QWidget* parent = nullptr);

    // Another text, in the same look and line limit.
    void setText(const QString& text);
    // Too-wide lines fade out at the right edge instead of ending in an ellipsis.
    void setFade(bool fade);
    bool fades() const { return m_fade; }
    // Lines wider than width break at word boundaries (inside a word only when the word alone is
    // wider); the size hint asks for the broken lines. 0 turns wrapping off.
    void setWrapWidth(int width);
    int wrapWidth() const { return m_wrapWidth; }
    // text broken into lines of at most width pixels (at word boundaries and at its line breaks);
    // past maxLines the last line shown ends in an ellipsis and cut (may be null) is set.
    static QStringList elidedLines(const QString& text, const QFont& font, int width, int maxLines,
                                   bool* cut = nullptr);
    // Wraps at the label's own width, and the last line shown keeps the rest of the text, so a
    // text longer than maxLines ends in an ellipsis.
    void setWrapToWidth(bool on);
    // The lines as painted at the current width (whole when they fade).
    QStringList shownLines() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    // The text lines broken at the wrap width, at most maxLines of them.
    QStringList laidOut() const;

    QStringList m_lines;
    int m_maxLines;
    int m_wrapWidth = 0;
    QColor m_color;
    Qt::Alignment m_align;
    bool m_fade = false;
    bool m_wrapToWidth = false;
};

} // namespace Tallik::Widgets

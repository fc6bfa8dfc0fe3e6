#pragma once
// Tallik::Widgets::LinesLabel: plain text that breaks only at its line breaks, shows at most a
// number of lines, and ends a line that is too wide with an ellipsis.
#include <QWidget>

namespace Tallik::Widgets {

class LinesLabel : public QWidget {
public:
    LinesLabel(const QString& text, const QFont& font, QColor color, int maxLines, Qt::Alignment align,
               QWidget* parent = nullptr);

    // The lines as painted at the current width.
    QStringList shownLines() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QStringList m_lines;
    QColor m_color;
    Qt::Alignment m_align;
};

} // namespace Tallik::Widgets

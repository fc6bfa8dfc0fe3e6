#include "Tallik/Widgets/LinesLabel.h"

#include <QPainter>

namespace Tallik::Widgets {

LinesLabel::LinesLabel(const QString& text, const QFont& font, QColor color, int maxLines, Qt::Alignment align,
                       QWidget* parent)
    : QWidget(parent), m_lines(text.split('\n').mid(0, std::max(1, maxLines))), m_color(color), m_align(align)
{
    setFont(font);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QStringList LinesLabel::shownLines() const
{
    QStringList out;
    const QFontMetrics fm(font());
    for (const QString& line : m_lines) out << fm.elidedText(line, Qt::ElideRight, width());
    return out;
}

QSize LinesLabel::sizeHint() const
{
    const QFontMetrics fm(font());
    int w = 0;
    for (const QString& line : m_lines) w = std::max(w, fm.horizontalAdvance(line));
    return {w, int(m_lines.size()) * fm.height()};
}

void LinesLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(m_color);
    const QFontMetrics fm(font());
    int y = 0;
    for (const QString& line : shownLines()) {
        p.drawText(QRect(0, y, width(), fm.height()), int(m_align | Qt::AlignVCenter), line);
        y += fm.height();
    }
}

} // namespace Tallik::Widgets

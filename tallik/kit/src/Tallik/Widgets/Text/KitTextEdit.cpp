/*
 * Paints the hint over an empty multi-line field after the base class has painted; a scroll area
 * shows its content on its viewport, so both the repaint requests and the painter go there.
 */
#include "Tallik/Widgets/Text/KitTextEdit.h"

#include "Tallik/Widgets/Text/KitLineEdit.h"

#include <QPainter>
#include <QTextBlock>

namespace Tallik::Widgets {

void KitTextEdit::setHint(const QString& hint, const QColor& color)
{
    m_hint = hint;
    m_hintColor = color;
    viewport()->update();
}

void KitTextEdit::setHintBase(const QFont& base)
{
    m_hintBase = base;
    viewport()->update();
}

QFont KitTextEdit::hintFont() const
{
    return KitLineEdit::thinned(m_hintBase.value_or(font()));
}

void KitTextEdit::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    // A lone line break already counts as content and hides the hint.
    if (!document()->isEmpty() || m_hint.isEmpty()) return;
    QPainter p(viewport());
    p.setFont(hintFont());
    p.setPen(m_hintColor);
    // The content offset turns the first block's geometry into viewport coordinates; the document
    // margin then insets it to where text begins.
    const QRectF line = blockBoundingGeometry(document()->firstBlock()).translated(contentOffset());
    const qreal margin = document()->documentMargin();
    const int align = int(document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask);
    p.drawText(line.adjusted(margin, 0, -margin, 0), align | Qt::AlignVCenter | Qt::TextSingleLine, m_hint);
}

} // namespace Tallik::Widgets

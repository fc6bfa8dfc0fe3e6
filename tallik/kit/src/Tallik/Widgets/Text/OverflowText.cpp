/*
 * Gives a fading text a fixed line height and a size policy that suits the layout around it. The
 * constructor and later events call followLayout, which finds the box layout holding the widget
 * and lets an expanding text grow along that layout's direction. Painting then places the text by
 * the line height rather than the widget's height.
 */
#include "Tallik/Widgets/Text/OverflowText.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetricsF>

namespace Tallik::Widgets {

namespace {

// The box layout within layout (itself or nested) that holds w directly.
QBoxLayout* holder(QLayout* layout, const QWidget* w)
{
    if (!layout) return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        // A holder that isn't a box layout, such as a grid, gives null, which followLayout treats
        // as a row.
        if (item->widget() == w) return qobject_cast<QBoxLayout*>(layout);
        if (QBoxLayout* inner = holder(item->layout(), w)) return inner;
    }
    return nullptr;
}

} // namespace

OverflowText::OverflowText(const QString& text, const TextLook& look, int lineHeight, bool expanding, QWidget* parent)
    : FadeText(text, look, parent), m_lineHeight(lineHeight), m_expanding(expanding)
{
    followLayout();
}

QSize OverflowText::sizeHint() const
{
    return {FadeText::sizeHint().width(), m_lineHeight};
}

QSize OverflowText::minimumSizeHint() const
{
    // Zero width lets a layout shrink the text below its natural width.
    return {0, m_lineHeight};
}

void OverflowText::followLayout()
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (m_expanding) {
        const QBoxLayout* box = parentWidget() ? holder(parentWidget()->layout(), this) : nullptr;
        const bool column =
            box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop);
        if (column) {
            policy.setVerticalPolicy(QSizePolicy::Expanding);
            policy.setVerticalStretch(1);
        } else {
            policy.setHorizontalPolicy(QSizePolicy::Expanding);
            policy.setHorizontalStretch(1);
        }
    }
    if (policy != sizePolicy()) setSizePolicy(policy);
}

bool OverflowText::event(QEvent* event)
{
    // Polish comes before the first layout, once the text stands in its parent's layout.
    if (event->type() == QEvent::Polish || event->type() == QEvent::ParentChange) followLayout();
    return FadeText::event(event);
}

void OverflowText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const qreal textHeight = QFontMetricsF(look().font()).height();
    // With a line height of 24 and text 18 high, the text starts at 3, even when a column has
    // stretched the widget.
    const qreal top = (m_lineHeight - textHeight) / 2;
    paint(p, QRectF(0, top, width(), textHeight), text(), look());
}

} // namespace Tallik::Widgets

/*
 * Measures and paints the title itself, one line per newline-separated part, with QLabel holding
 * the text, font and palette. sizeHint and paintEvent use the same split and the same line box, so
 * the reserved height matches what is drawn.
 */
#include "Tallik/Utils/PageTitleLabel.h"

#include "Tallik/Widgets/Text/TextLook.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace Tallik::Utils {

PageTitleLabel::PageTitleLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    // As high as its lines: a taller row centres it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Widgets::TextLook{kPixelSize, QFont::Bold, Widgets::KitColors::darkText}.apply(this);
    setFont(Widgets::KitFont::bold(kPixelSize));
}

int PageTitleLabel::lineBox() const
{
    return Widgets::TextLook::lineBoxHeight(kPixelSize, kLineHeight);
}

QSize PageTitleLabel::sizeHint() const
{
    // An empty text still splits into one empty line, so the label keeps the height of one line.
    const QFontMetricsF fm(font());
    qreal width = 0;
    const QStringList all = lines();
    for (const QString& line : all) width = std::max(width, fm.horizontalAdvance(line));
    return {int(std::ceil(width)), int(all.size()) * lineBox()};
}

void PageTitleLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetricsF fm(font());
    const QStringList all = lines();
    const int box = lineBox();
    // The extra height of each line lies above and below the text as the font's ascent and descent.
    const qreal baseline = Widgets::TextLook::leadingAbove(font(), kPixelSize, kLineHeight) + fm.ascent();
    // With a 32 px line box, two lines in a label 100 px high start at 18 and 50.
    const int top = (height() - int(all.size()) * box) / 2;
    for (qsizetype i = 0; i < all.size(); ++i) {
        // A line wider than the label gets a negative x and is cut equally at both ends.
        const qreal x = (width() - fm.horizontalAdvance(all[i])) / 2;
        p.drawText(QPointF(x, top + i * box + baseline), all[i]);
    }
}

} // namespace Tallik::Utils
